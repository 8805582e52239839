#include "access/names.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "domain/text.h"

namespace quelvo::access {
namespace {

// The byte offset just past `limit` characters, or the end of the text.
std::size_t offset_after(std::string_view text, std::size_t limit, std::size_t& counted) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto end = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  counted = 0;
  while (at < end && counted < limit) {
    U8_FWD_1(bytes, at, end);
    ++counted;
  }
  return static_cast<std::size_t>(at);
}

}  // namespace

std::size_t character_count(std::string_view text) {
  std::size_t counted = 0;
  offset_after(text, text.size(), counted);
  return counted;
}

std::string_view first_characters(std::string_view text, std::size_t limit) {
  std::size_t counted = 0;
  return text.substr(0, offset_after(text, limit, counted));
}

std::string stored_name(std::string_view typed) {
  return std::string(first_characters(domain::trim(typed), kNameLimit));
}

}  // namespace quelvo::access
