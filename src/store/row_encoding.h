#pragma once
// The byte layout of a stored row. Every value starts with a tag; containers carry their byte size
// so a reader can step over them without decoding.
//   null, false, true   tag
//   integer             tag, zig-zag varint
//   number              tag, 8-byte double
//   string              tag, varint length, UTF-8 bytes
//   array               tag, u32 byte size of what follows it, u32 count, values
//   object              tag, u32 byte size of what follows it, u32 count, (varint field id, value)*
#include <algorithm>
#include <boost/json/value.hpp>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quelvo::store::encoding {

enum class Tag : std::uint8_t {
  null = 1,
  false_value,
  true_value,
  integer,
  number,
  string,
  array,
  object
};

inline constexpr std::size_t kContainerHeader = 1 + 4 + 4;

inline std::uint64_t read_varint(const std::uint8_t*& p) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t byte = *p++;
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// Appends bytes to a string it grows ahead of need, so the many one-byte writes of an encoding
// are plain stores rather than checked appends. It writes from the start of the string, whose
// old contents are scratch space; finish() answers what was written.
class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}
  void need(std::size_t n) {
    if (used_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + n + 256));
  }
  void byte(std::uint8_t b) {
    need(1);
    out_[used_++] = static_cast<char>(b);
  }
  void bytes(const void* data, std::size_t n) {
    need(n);
    std::memcpy(out_.data() + used_, data, n);
    used_ += n;
  }
  void varint(std::uint64_t value) {
    need(10);
    while (value >= 0x80) {
      out_[used_++] = static_cast<char>((value & 0x7f) | 0x80);
      value >>= 7;
    }
    out_[used_++] = static_cast<char>(value);
  }
  std::size_t size() const { return used_; }
  // Drops what was written after `size`, for a reading that is started again another way.
  void rewind(std::size_t size) { used_ = size; }
  void write_u32_at(std::size_t at, std::uint32_t v) { std::memcpy(out_.data() + at, &v, 4); }
  std::string_view finish() const { return {out_.data(), used_}; }

 private:
  std::string& out_;
  std::size_t used_ = 0;
};

inline std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
inline std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

inline std::uint32_t read_u32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline double read_double(const std::uint8_t* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}

void encode_value(ByteWriter& out, const boost::json::value& value);
void encode_object(ByteWriter& out, const boost::json::object& object);
// A text this long is the security copy's; the buffers grown to read it are given back at once
// rather than kept for the life of the thread that read it.
inline constexpr std::size_t kLargeText = std::size_t(16) << 20;

// Parses JSON text into the encoding; false (and `out` unspecified) when it is not valid JSON.
bool encode_json_text(ByteWriter& out, std::string_view json);

}  // namespace quelvo::store::encoding
