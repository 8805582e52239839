#pragma once
// The byte layout of a stored row. Every value starts with a tag; containers carry their byte size
// so a reader can step over them without decoding.
//   null, false, true   tag
//   integer             tag, zig-zag varint
//   number              tag, 8-byte double
//   string              tag, varint length, UTF-8 bytes
//   array               tag, u32 byte size of what follows it, u32 count, values
//   object              tag, u32 byte size of what follows it, u32 count, (varint field id, value)*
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

inline void write_varint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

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
inline void write_u32_at(std::string& out, std::size_t at, std::uint32_t v) {
  std::memcpy(out.data() + at, &v, 4);
}
inline double read_double(const std::uint8_t* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}

void encode_value(std::string& out, const boost::json::value& value);
void encode_object(std::string& out, const boost::json::object& object);
// Parses JSON text into the encoding; false (and `out` unspecified) when it is not valid JSON.
bool encode_json_text(std::string& out, std::string_view json);

}  // namespace quelvo::store::encoding
