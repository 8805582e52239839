#pragma once
// A stored row, held in a compact binary form rather than as a tree of JSON nodes: years of
// deliveries must fit in memory next to little more than their JSON text, and reading a field must
// not allocate. Field names are interned once (see FieldKey); a row is immutable and shared by
// reference count, so a reader keeps what it read even when the row is replaced afterwards.
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::store {

// An interned field name. Construct once (for example as a static) and reuse: lookups then
// compare small integers.
class FieldKey {
 public:
  explicit FieldKey(std::string_view name);
  std::uint32_t id() const { return id_; }
  std::string_view name() const;
  static std::string_view name_of(std::uint32_t id);
  static std::uint32_t intern(std::string_view name);

 private:
  std::uint32_t id_;
};

enum class Kind : std::uint8_t { missing, null, boolean, integer, number, string, array, object };

// A read-only view of one value inside a row. Valid while the row it came from is alive.
class Value {
 public:
  Value() = default;
  explicit Value(const std::uint8_t* at) : at_(at) {}

  Kind kind() const;
  bool missing() const { return at_ == nullptr; }
  bool is_string() const { return kind() == Kind::string; }
  bool is_number() const;  // integer or number
  bool is_null() const { return kind() == Kind::null; }

  std::string_view str() const;                 // empty unless a string
  std::optional<std::int64_t> integer() const;  // integers, and numbers without a fraction
  std::optional<double> number() const;         // any number
  std::optional<bool> boolean() const;

  // Objects: field by key; missing when absent or when this is not an object.
  Value operator[](const FieldKey& key) const;
  // Arrays and objects: number of elements or fields.
  std::size_t size() const;
  // Arrays: element by position (missing past the end). Objects: the value of the n-th field.
  Value at(std::size_t index) const;
  // Objects: the interned name of the n-th field.
  std::uint32_t key_at(std::size_t index) const;

  boost::json::value to_json() const;
  void append_json(std::string& out) const;
  // Exact equality of a scalar, as a strict comparison would do: "7" is not 7, objects never match.
  bool equals(const boost::json::value& other) const;

  const std::uint8_t* data() const { return at_; }
  std::size_t encoded_size() const;

 private:
  const std::uint8_t* at_ = nullptr;
};

class Row {
 public:
  Row() = default;
  Row(const Row& other);
  Row(Row&& other) noexcept : blob_(other.blob_) { other.blob_ = nullptr; }
  Row& operator=(Row other) noexcept {
    std::swap(blob_, other.blob_);
    return *this;
  }
  ~Row();

  // Encodes a row object; its key is the given text.
  static Row from_object(const boost::json::object& fields, std::string_view key);
  // Parses JSON text straight into the compact form; nothing when the text is not a JSON object.
  // Rows read in bulk may take their memory from an arena.
  static std::optional<Row> parse(std::string_view json, std::string_view key,
                                  class RowArena* arena = nullptr);

  explicit operator bool() const { return blob_ != nullptr; }
  std::string_view key() const;
  Value root() const;
  Value operator[](const FieldKey& key) const { return root()[key]; }
  boost::json::object to_object() const;
  std::string to_json() const;
  // Bytes held for this row, for the memory figures.
  std::size_t footprint() const;

 private:
  struct Blob;
  explicit Row(Blob* blob) : blob_(blob) {}
  static Row adopt(std::string_view encoded, std::string_view key, class RowArena* arena);
  Blob* blob_ = nullptr;
};

// The JSON text of a value written the way the earlier edition wrote it: compact, numbers in their
// shortest form, integers without a fraction, non-ASCII text left as is.
void append_json_string(std::string& out, std::string_view text);
void append_json_number(std::string& out, double number);
std::string to_json_text(const boost::json::value& value);

// The row key as text: a text key as it is, a number in its shortest form (1 becomes "1").
std::optional<std::string> key_text(const boost::json::value& key);

}  // namespace quelvo::store
