/*
 * Holds each row as one compact block of tagged bytes and reads fields straight from it. Text or a
 * JSON object is encoded first, then copied by adopt into a reference-counted blob together with
 * its key. Value is a bare pointer to one tag inside such bytes: it owns nothing, so the Row or
 * buffer behind it must outlive it and every text view taken from it. Lookups step from entry to
 * entry by encoded size, and the same encoding is the source for JSON output.
 */
#include "store/row.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "domain/json_text.h"
#include "store/row_arena.h"
#include "store/row_encoding.h"

namespace quelvo::store {

using namespace encoding;

// ---- Values -----------------------------------------------------------------------------------

Kind Value::kind() const {
  // A missing value is distinct from a stored null. Lookups on it give missing again, so nested
  // fields can be read in a chain without checking each step.
  if (at_ == nullptr) return Kind::missing;
  switch (static_cast<Tag>(*at_)) {
    case Tag::null:
      return Kind::null;
    case Tag::false_value:
    case Tag::true_value:
      return Kind::boolean;
    case Tag::integer:
      return Kind::integer;
    case Tag::number:
      return Kind::number;
    case Tag::string:
      return Kind::string;
    case Tag::array:
      return Kind::array;
    case Tag::object:
      return Kind::object;
  }
  return Kind::missing;
}

bool Value::is_number() const {
  Kind k = kind();
  return k == Kind::integer || k == Kind::number;
}

// The view points into the encoding and is not a copy. A value of another kind reads as empty
// text, so check kind() where the two must be told apart.
std::string_view Value::str() const {
  if (kind() != Kind::string) return {};
  const std::uint8_t* p = at_ + 1;
  std::uint64_t length = read_varint(p);
  return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(length)};
}

std::optional<std::int64_t> Value::integer() const {
  switch (kind()) {
    case Kind::integer: {
      const std::uint8_t* p = at_ + 1;
      return unzigzag(read_varint(p));
    }
    case Kind::number: {
      double d = read_double(at_ + 1);
      // Whole doubles pass as integers: 3.0 gives 3, while 3.5 gives nothing. NaN fails the first
      // test because it differs from itself, and infinity fails the second. The bound lies just
      // under 2^63, about 9.223e18, so the cast cannot overflow.
      if (std::trunc(d) != d || std::fabs(d) > 9.2e18) return std::nullopt;
      return static_cast<std::int64_t>(d);
    }
    default:
      return std::nullopt;
  }
}

std::optional<double> Value::number() const {
  if (kind() == Kind::number) return read_double(at_ + 1);
  // Integers beyond 2^53 in magnitude may be rounded here; use integer() where exact digits
  // matter.
  if (auto i = integer()) return static_cast<double>(*i);
  return std::nullopt;
}

std::optional<bool> Value::boolean() const {
  if (kind() != Kind::boolean) return std::nullopt;
  return static_cast<Tag>(*at_) == Tag::true_value;
}

std::size_t Value::size() const {
  Kind k = kind();
  if (k != Kind::array && k != Kind::object) return 0;
  // A container starts with its tag, a 4-byte length and then, at offset 5, its entry count.
  return read_u32(at_ + 5);
}

// Entries vary in length, so this walks from the first one, and a loop over all indexes costs
// quadratic time. In objects a varint key id precedes each value and has to be stepped over.
Value Value::at(std::size_t index) const {
  Kind k = kind();
  if ((k != Kind::array && k != Kind::object) || index >= size()) return {};
  const std::uint8_t* p = at_ + kContainerHeader;
  for (std::size_t i = 0;; ++i) {
    if (k == Kind::object) read_varint(p);
    if (i == index) return Value(p);
    p += Value(p).encoded_size();
  }
}

// Also answers 0 for a non-object or an index out of range, so check size() before trusting the
// id.
std::uint32_t Value::key_at(std::size_t index) const {
  if (kind() != Kind::object || index >= size()) return 0;
  const std::uint8_t* p = at_ + kContainerHeader;
  for (std::size_t i = 0;; ++i) {
    auto id = static_cast<std::uint32_t>(read_varint(p));
    if (i == index) return id;
    p += Value(p).encoded_size();
  }
}

// Compares interned ids rather than names, in a linear walk; the first member with the id wins.
Value Value::operator[](const FieldKey& key) const {
  if (kind() != Kind::object) return {};
  const std::uint8_t* p = at_ + kContainerHeader;
  const std::uint8_t* end = at_ + encoded_size();
  while (p < end) {
    auto id = static_cast<std::uint32_t>(read_varint(p));
    if (id == key.id()) return Value(p);
    p += Value(p).encoded_size();
  }
  return {};
}

// Gives the distance to the next value, which every walk relies on. The text "abc" takes 5 bytes:
// one for the tag, one for the length 3 and three for the characters.
std::size_t Value::encoded_size() const {
  if (at_ == nullptr) return 0;
  const std::uint8_t* p = at_ + 1;
  switch (static_cast<Tag>(*at_)) {
    case Tag::null:
    case Tag::false_value:
    case Tag::true_value:
      return 1;
    case Tag::integer:
      read_varint(p);
      return static_cast<std::size_t>(p - at_);
    case Tag::number:
      return 9;
    case Tag::string: {
      std::uint64_t length = read_varint(p);
      return static_cast<std::size_t>(p - at_) + length;
    }
    case Tag::array:
    case Tag::object:
      // The stored length covers everything after itself, including the entry count, so a nested
      // container is skipped in one step without reading its members.
      return 1 + 4 + read_u32(p);
  }
  return 1;
}

// Missing and null both come out as null, so the difference between them is lost here.
boost::json::value Value::to_json() const {
  switch (kind()) {
    case Kind::missing:
    case Kind::null:
      return nullptr;
    case Kind::boolean:
      return *boolean();
    case Kind::integer:
      return *integer();
    case Kind::number:
      return read_double(at_ + 1);
    case Kind::string:
      return boost::json::string(str());
    case Kind::array: {
      boost::json::array out;
      out.reserve(size());
      for (std::size_t i = 0, n = size(); i < n; ++i) out.push_back(at(i).to_json());
      return out;
    }
    case Kind::object: {
      boost::json::object out;
      out.reserve(size());
      for (std::size_t i = 0, n = size(); i < n; ++i)
        out[FieldKey::name_of(key_at(i))] = at(i).to_json();
      return out;
    }
  }
  return nullptr;
}

void Value::append_json(std::string& out) const {
  switch (kind()) {
    case Kind::missing:
    case Kind::null:
      out += "null";
      return;
    case Kind::boolean:
      out += *boolean() ? "true" : "false";
      return;
    case Kind::integer:
      out += std::to_string(*integer());
      return;
    case Kind::number:
      append_json_number(out, read_double(at_ + 1));
      return;
    case Kind::string:
      append_json_string(out, str());
      return;
    case Kind::array: {
      out += '[';
      for (std::size_t i = 0, n = size(); i < n; ++i) {
        if (i) out += ',';
        at(i).append_json(out);
      }
      out += ']';
      return;
    }
    case Kind::object: {
      out += '{';
      // One pointer moves over the members, reading each key id and then its value, so an object
      // is written in a single pass instead of restarting at every index.
      const std::uint8_t* p = at_ + kContainerHeader;
      for (std::size_t i = 0, n = size(); i < n; ++i) {
        if (i) out += ',';
        append_json_string(out, FieldKey::name_of(static_cast<std::uint32_t>(read_varint(p))));
        out += ':';
        Value field(p);
        field.append_json(out);
        p += field.encoded_size();
      }
      out += '}';
      return;
    }
  }
}

// Compares scalars only. Missing equals nothing, not even null, and arrays and objects are unequal
// to everything, including identical content.
bool Value::equals(const boost::json::value& other) const {
  switch (kind()) {
    case Kind::missing:
      return false;
    case Kind::null:
      return other.is_null();
    case Kind::boolean:
      return other.is_bool() && other.get_bool() == *boolean();
    case Kind::integer:
    case Kind::number: {
      if (!other.is_number()) return false;
      // Two signed integers are compared exactly, since as doubles 2^53 and 2^53 + 1 would look
      // equal. Other pairs go through double, so 3 equals 3.0.
      if (kind() == Kind::integer && other.is_int64()) return *integer() == other.get_int64();
      return *number() == other.to_number<double>();
    }
    case Kind::string:
      return other.is_string() && other.get_string() == str();
    case Kind::array:
    case Kind::object:
      return false;
  }
  return false;
}

// ---- Rows -------------------------------------------------------------------------------------

struct Row::Blob {
  std::atomic<std::uint32_t> references;
  // Counts the encoding plus any key appended to it, without this header. It shares its word with
  // the arena flag, so a row must stay below 2^31 bytes.
  std::uint32_t size : 31;
  std::uint32_t in_arena : 1;
  std::uint32_t key_offset;
  std::uint32_t key_length;
  // Stands for a tail of any length allocated along with the header. Sizes are therefore computed
  // with offsetof, not sizeof, which would count this element and padding.
  std::uint8_t bytes[1];
};

Row::Row(const Row& other) : blob_(other.blob_) {
  // Relaxed order is enough, because the Row being copied already keeps the blob alive.
  if (blob_) blob_->references.fetch_add(1, std::memory_order_relaxed);
}

Row::~Row() {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  // The acquire-release order makes other threads' use of the blob finish before its memory is
  // given back.
  if (!blob_ || blob_->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (blob_->in_arena)
    RowArena::release(blob_);
  else
    std::free(blob_);
}

namespace {
const FieldKey kIdField("id");
const FieldKey kKeyField("key");

// Where the key text already sits inside the encoding, so it is not stored twice.
std::optional<std::size_t> key_inside(std::string_view encoded, std::string_view key) {
  Value root(reinterpret_cast<const std::uint8_t*>(encoded.data()));
  for (const FieldKey* field : {&kIdField, &kKeyField}) {
    Value v = root[*field];
    // Only text can match. An id stored as the number 12 is encoded as an integer, so the key "12"
    // is not found inside and gets appended.
    if (v.is_string() && v.str() == key)
      return static_cast<std::size_t>(v.str().data() - encoded.data());
  }
  return std::nullopt;
}
}  // namespace

// Copies the encoding, and the key behind it unless it is already inside. With 40 encoded bytes
// and a 2-byte key, an appended key gives size 42 and offset 40; a key found inside keeps the size
// at 40. Without an arena, or when the arena returns null, the memory comes from malloc.
Row Row::adopt(std::string_view encoded, std::string_view key, RowArena* arena) {
  std::optional<std::size_t> offset = key_inside(encoded, key);
  std::size_t size = encoded.size() + (offset ? 0 : key.size());
  std::size_t bytes = offsetof(Blob, bytes) + size;
  void* memory = arena ? arena->allocate(bytes) : nullptr;
  bool in_arena = memory != nullptr;
  if (!in_arena) memory = std::malloc(bytes);
  if (memory == nullptr) throw std::bad_alloc();
  // Has to come before the copy below, since it zeroes the header and the first byte of the tail.
  auto* blob = new (memory) Blob{};
  blob->references.store(1, std::memory_order_relaxed);
  // Remembers which allocator supplied the memory, as the destructor must return it to the same
  // one.
  blob->in_arena = in_arena ? 1 : 0;
  blob->size = static_cast<std::uint32_t>(size);
  blob->key_offset = static_cast<std::uint32_t>(offset.value_or(encoded.size()));
  blob->key_length = static_cast<std::uint32_t>(key.size());
  std::memcpy(blob->bytes, encoded.data(), encoded.size());
  if (!offset) std::memcpy(blob->bytes + encoded.size(), key.data(), key.size());
  return Row(blob);
}

Row Row::from_object(const boost::json::object& fields, std::string_view key) {
  std::string buffer;
  ByteWriter out(buffer);
  encode_object(out, fields);
  return adopt(out.finish(), key, nullptr);
}

std::optional<Row> Row::parse(std::string_view json, std::string_view key, RowArena* arena) {
  // Opening parses a million rows in a row; one growing buffer per thread avoids reallocating
  // for each of them. One grown by the security copy's text is given back at once.
  thread_local std::string buffer;
  auto encoded_object = [&](std::string_view text) -> std::optional<std::string_view> {
    ByteWriter out(buffer);
    if (!encode_json_text(out, text)) return std::nullopt;
    std::string_view encoded = out.finish();
    if (static_cast<Tag>(encoded[0]) != Tag::object) return std::nullopt;
    return encoded;
  };
  std::optional<std::string_view> encoded = encoded_object(json);
  // Only a row the parser refused is looked at again, so rows that read at once cost nothing more.
  std::optional<std::string> mended;
  // The second attempt takes place only if the helper returns a text; otherwise the first refusal
  // stands.
  if (!encoded && (mended = domain::with_lone_surrogates_replaced(json)))
    encoded = encoded_object(*mended);
  if (!encoded) return std::nullopt;
  // The row takes its own copy here, so the buffer may be replaced afterwards.
  Row row = adopt(*encoded, key, arena);
  if (buffer.capacity() > kLargeText) buffer = std::string();
  return row;
}

// The view stays valid while some Row shares the blob; an empty Row has an empty key.
std::string_view Row::key() const {
  if (!blob_) return {};
  return {reinterpret_cast<const char*>(blob_->bytes) + blob_->key_offset, blob_->key_length};
}

Value Row::root() const { return blob_ ? Value(blob_->bytes) : Value(); }

boost::json::object Row::to_object() const {
  boost::json::value v = root().to_json();
  return v.is_object() ? std::move(v.get_object()) : boost::json::object();
}

std::string Row::to_json() const {
  std::string out;
  root().append_json(out);
  return out;
}

// Copies of a Row share one blob and each reports its full size, so adding them up counts it
// repeatedly.
std::size_t Row::footprint() const { return blob_ ? offsetof(Blob, bytes) + blob_->size : 0; }

// ---- JSON text --------------------------------------------------------------------------------

void append_json_string(std::string& out, std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  out += '"';
  // Runs of characters that need no escape are copied whole: a security copy stores the whole
  // data as one text field.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Taken as unsigned so that the bytes of multi-byte UTF-8 characters, 0x80 and up, pass the
    // test below and are copied unchanged.
    auto u = static_cast<unsigned char>(text[i]);
    if (u >= 0x20 && u != '"' && u != '\\') continue;
    // For the text a"b this stops at index 1, copies the a and moves the start of the next run to
    // 2; the b is copied after the loop.
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (text[i]) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
  }
  out.append(text.substr(plain));
  out += '"';
}

// Goes through the row encoding so that numbers and texts are written by the same code as rows.
std::string to_json_text(const boost::json::value& value) {
  std::string buffer;
  ByteWriter writer(buffer);
  encode_value(writer, value);
  std::string out;
  Value(reinterpret_cast<const std::uint8_t*>(writer.finish().data())).append_json(out);
  return out;
}

// Strings are taken as they are and numbers as their JSON text, so 7 and "7" give the same key.
// Null, booleans, arrays and objects cannot be keys.
std::optional<std::string> key_text(const boost::json::value& key) {
  if (key.is_string()) return std::string(key.get_string());
  if (key.is_int64()) return std::to_string(key.get_int64());
  if (key.is_uint64()) return std::to_string(key.get_uint64());
  if (key.is_double()) {
    std::string out;
    append_json_number(out, key.get_double());
    return out;
  }
  return std::nullopt;
}

}  // namespace quelvo::store
