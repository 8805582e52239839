#include "store/row_encoding.h"

#include <simdjson.h>

#include <array>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "store/row.h"

namespace quelvo::store {

using namespace encoding;

namespace encoding {
namespace {

void put_tag(ByteWriter& out, Tag tag) { out.byte(static_cast<std::uint8_t>(tag)); }

void put_string(ByteWriter& out, std::string_view text) {
  put_tag(out, Tag::string);
  out.varint(text.size());
  out.bytes(text.data(), text.size());
}

// A number too large for a double ("1e999" in a file) is kept as null, as it is written to the
// file, so the row in memory never differs from the row on disk.
void put_double(ByteWriter& out, double d) {
  if (!std::isfinite(d)) return put_tag(out, Tag::null);
  put_tag(out, Tag::number);
  out.bytes(&d, 8);
}

void put_integer(ByteWriter& out, std::int64_t i) {
  put_tag(out, Tag::integer);
  out.varint(zigzag(i));
}

// Opens a container and answers where its size goes; close_container fills size and count.
std::size_t open_container(ByteWriter& out, Tag tag) {
  put_tag(out, tag);
  std::size_t at = out.size();
  const std::uint8_t zeros[8] = {};
  out.bytes(zeros, 8);
  return at;
}

void close_container(ByteWriter& out, std::size_t at, std::size_t count) {
  out.write_u32_at(at, static_cast<std::uint32_t>(out.size() - at - 4));
  out.write_u32_at(at + 4, static_cast<std::uint32_t>(count));
}

}  // namespace

void encode_object(ByteWriter& out, const boost::json::object& object) {
  std::size_t at = open_container(out, Tag::object);
  for (const auto& field : object) {
    out.varint(FieldKey::intern(field.key()));
    encode_value(out, field.value());
  }
  close_container(out, at, object.size());
}

void encode_value(ByteWriter& out, const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      put_tag(out, Tag::null);
      return;
    case boost::json::kind::bool_:
      put_tag(out, value.get_bool() ? Tag::true_value : Tag::false_value);
      return;
    case boost::json::kind::int64:
      put_integer(out, value.get_int64());
      return;
    case boost::json::kind::uint64: {
      std::uint64_t u = value.get_uint64();
      if (u <= static_cast<std::uint64_t>(INT64_MAX))
        put_integer(out, static_cast<std::int64_t>(u));
      else
        put_double(out, static_cast<double>(u));
      return;
    }
    case boost::json::kind::double_:
      put_double(out, value.get_double());
      return;
    case boost::json::kind::string:
      put_string(out, value.get_string());
      return;
    case boost::json::kind::array: {
      const auto& array = value.get_array();
      std::size_t at = open_container(out, Tag::array);
      for (const auto& element : array) encode_value(out, element);
      close_container(out, at, array.size());
      return;
    }
    case boost::json::kind::object:
      encode_object(out, value.get_object());
      return;
  }
}

namespace {

// Receives the parser's events and writes the encoding directly, without building a tree.
// Rows of one table repeat the same field names in the same order, so the ids of the fields last
// seen at each position are remembered and checked first; the name table is asked only on a miss.
class EncodingHandler {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  explicit EncodingHandler(ByteWriter* out) : out_(out) {}
  // Also after a text the parser refused halfway, whose unfinished parts must not reach the next.
  void reset(ByteWriter* out) {
    out_ = out;
    containers_.clear();
    pending_.clear();
  }

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_array_begin(boost::json::error_code&) { return begin(Tag::array); }
  bool on_array_end(std::size_t n, boost::json::error_code&) { return end(n); }
  bool on_object_begin(boost::json::error_code&) { return begin(Tag::object); }
  bool on_object_end(std::size_t n, boost::json::error_code&) { return end(n); }
  bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    pending_.append(s.data(), s.size());
    return true;
  }
  bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    if (pending_.empty()) {
      put_string(*out_, {s.data(), s.size()});
    } else {
      pending_.append(s.data(), s.size());
      put_string(*out_, pending_);
      pending_.clear();
    }
    return true;
  }
  bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    pending_.append(s.data(), s.size());
    return true;
  }
  bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
    std::string_view name(s.data(), s.size());
    if (!pending_.empty()) {
      pending_.append(name);
      name = pending_;
    }
    out_->varint(field_id(name));
    pending_.clear();
    return true;
  }
  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
    put_integer(*out_, i);
    return true;
  }
  bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
    encode_value(*out_, boost::json::value(u));
    return true;
  }
  bool on_double(double d, boost::json::string_view, boost::json::error_code&) {
    put_double(*out_, d);
    return true;
  }
  bool on_bool(bool b, boost::json::error_code&) {
    put_tag(*out_, b ? Tag::true_value : Tag::false_value);
    return true;
  }
  bool on_null(boost::json::error_code&) {
    put_tag(*out_, Tag::null);
    return true;
  }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  struct Open {
    std::size_t at;
    std::size_t fields_seen;
  };

  bool begin(Tag tag) {
    containers_.push_back({open_container(*out_, tag), 0});
    return true;
  }
  bool end(std::size_t count) {
    close_container(*out_, containers_.back().at, count);
    containers_.pop_back();
    return true;
  }

  std::uint32_t field_id(std::string_view name) {
    std::size_t seen = containers_.back().fields_seen++;
    if (containers_.size() != 1) return FieldKey::intern(name);
    if (seen >= predicted_.size()) predicted_.resize(seen + 1);
    Guesses& guesses = predicted_[seen];
    for (const auto& [known, id] : guesses.fields)
      if (id != kNoField && known == name) return id;
    std::uint32_t id = FieldKey::intern(name);
    guesses.fields[guesses.next] = {std::string(name), id};
    guesses.next = (guesses.next + 1) % guesses.fields.size();
    return id;
  }

  // The fields last seen at one position of a row: a few tables' rows come interleaved (a
  // delivery, then its split rows), so one guess per position would miss at every change.
  static constexpr std::uint32_t kNoField = UINT32_MAX;
  struct Guesses {
    Guesses() { fields.fill({std::string(), kNoField}); }
    std::array<std::pair<std::string, std::uint32_t>, 4> fields;
    std::size_t next = 0;
  };

  ByteWriter* out_;
  std::string pending_;
  std::vector<Open> containers_;
  std::vector<Guesses> predicted_;
};

// simdjson's on-demand parser reads a row several times faster than the parser above and feeds
// the same handler. It refuses what it cannot read exactly as the store reads it (a lone surrogate
// escape, a number beyond 64 bits, anything malformed), and such a row is read by the parser above.
// Text after the row's closing brace is not looked at: the store never writes any.
class FastReader {
 public:
  FastReader() : handler_(nullptr) {}

  bool encode(ByteWriter& out, std::string_view json) {
    const bool read = read_text(out, json);
    if (json.size() > kLargeText) forget_buffers();
    return read;
  }

 private:
  bool read_text(ByteWriter& out, std::string_view json) {
    handler_.reset(&out);
    // The parser reads past the end of the text; SQLite's text has no room after it.
    padded_.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    padded_.assign(json);
    padded_.resize(json.size() + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document document;
    simdjson::ondemand::object root;
    if (parser_.iterate(padded_.data(), json.size(), padded_.size()).get(document) ||
        document.get_object().get(root))
      return false;
    return object(root);
  }

  void forget_buffers() {
    padded_ = std::string();
    parser_ = simdjson::ondemand::parser();
  }

  using Type = simdjson::ondemand::json_type;
  using NumberType = simdjson::ondemand::number_type;

  bool object(simdjson::ondemand::object members) {
    handler_.on_object_begin(ignored_);
    std::size_t count = 0;
    for (auto member : members) {
      simdjson::ondemand::field field;
      std::string_view key;
      if (std::move(member).get(field) || field.unescaped_key().get(key)) return false;
      handler_.on_key(key, key.size(), ignored_);
      if (!value(field.value())) return false;
      ++count;
    }
    return handler_.on_object_end(count, ignored_);
  }

  bool array(simdjson::ondemand::array elements) {
    handler_.on_array_begin(ignored_);
    std::size_t count = 0;
    for (auto element : elements) {
      simdjson::ondemand::value item;
      if (std::move(element).get(item) || !value(item)) return false;
      ++count;
    }
    return handler_.on_array_end(count, ignored_);
  }

  bool number(simdjson::ondemand::value item) {
    NumberType type;
    if (item.get_number_type().get(type)) return false;
    if (type == NumberType::signed_integer) {
      std::int64_t integer;
      return !item.get_int64().get(integer) && handler_.on_int64(integer, {}, ignored_);
    }
    if (type == NumberType::unsigned_integer) {
      std::uint64_t integer;
      return !item.get_uint64().get(integer) && handler_.on_uint64(integer, {}, ignored_);
    }
    double real;
    return type == NumberType::floating_point_number && !item.get_double().get(real) &&
           handler_.on_double(real, {}, ignored_);
  }

  bool value(simdjson::ondemand::value item) {
    Type type;
    if (item.type().get(type)) return false;
    switch (type) {
      case Type::object: {
        simdjson::ondemand::object inner;
        return !item.get_object().get(inner) && object(inner);
      }
      case Type::array: {
        simdjson::ondemand::array inner;
        return !item.get_array().get(inner) && array(inner);
      }
      case Type::string: {
        std::string_view text;
        return !item.get_string().get(text) && handler_.on_string(text, text.size(), ignored_);
      }
      case Type::number:
        return number(item);
      case Type::boolean: {
        bool truth;
        return !item.get_bool().get(truth) && handler_.on_bool(truth, ignored_);
      }
      case Type::null: {
        bool is_null;
        return !item.is_null().get(is_null) && is_null && handler_.on_null(ignored_);
      }
    }
    return false;
  }

  simdjson::ondemand::parser parser_;
  std::string padded_;
  EncodingHandler handler_;
  boost::json::error_code ignored_;
};

}  // namespace

bool encode_json_text(ByteWriter& out, std::string_view json) {
  thread_local FastReader fast;
  const std::size_t start = out.size();
  if (fast.encode(out, json)) return true;
  out.rewind(start);
  // One parser per thread: its buffers and the remembered field order outlive each row.
  thread_local boost::json::basic_parser<EncodingHandler> parser(boost::json::parse_options{},
                                                                 nullptr);
  parser.reset();
  parser.handler().reset(&out);
  boost::json::error_code error;
  std::size_t used = parser.write_some(false, json.data(), json.size(), error);
  return !error && used == json.size() && out.size() > 0;
}

}  // namespace encoding

// JavaScript's number-to-text rule, which the earlier edition's files follow: shortest digits that
// read back to the same number, exponent form only outside 1e-7 .. 1e21.
void append_json_number(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  if (number == 0) {
    out += '0';
    return;
  }
  char buffer[40];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exponent_text = text.substr(e + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  int k = static_cast<int>(digits.size());
  int n = exponent + 1;  // position of the decimal point relative to the digits

  if (negative) out += '-';
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
}

}  // namespace quelvo::store
