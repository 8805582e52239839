/*
 * Recognises Unicode blanks in UTF-8 text and strips them, either from the ends or throughout.
 * Both strippers walk the text one code point at a time, decoding with ICU and asking is_blank
 * about each result. Malformed bytes pass through unchanged.
 */
#include "domain/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>

namespace quelvo::domain {
namespace {

struct Decoded {
  char32_t code_point;
  // Bytes consumed, at least 1 even for invalid input, so a loop that advances by it comes to an
  // end.
  std::size_t length;
};

// Invalid bytes decode to a negative value, which is never blank, so they are kept as they are.
Decoded decode_at(std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto end = static_cast<std::int32_t>(text.size());
  auto next = static_cast<std::int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(bytes, next, end, c);
  return {c < 0 ? char32_t{0xFFFFFFFF} : static_cast<char32_t>(c), next - at};
}

// The start of the code point that ends just before `end`.
std::size_t start_of_last(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4)
    --start;
  return start;
}

}  // namespace

bool is_blank(char32_t c) {
  switch (c) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U' ':
    case 0x00A0:
    case 0x2028:
    case 0x2029:
    case 0xFEFF:
      return true;
    default:
      // ICU's space separators leave out U+2028, U+2029 and U+FEFF, hence their own cases above.
      return c > 0x7F && c <= 0x10FFFF && u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
  }
}

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode_at(text, begin);
    if (!is_blank(d.code_point)) break;
    begin += d.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = start_of_last(text, end);
    const Decoded d = decode_at(text, start);
    // The lengths differ when a stray byte ends the text: for a space followed by 0x80, start is 0
    // but the decoded length is 1, not 2, so trimming stops and the stray byte stays.
    if (start + d.length != end || !is_blank(d.code_point)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string remove_blanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode_at(text, at);
    if (!is_blank(d.code_point)) kept.append(text.substr(at, d.length));
    at += d.length;
  }
  return kept;
}

}  // namespace quelvo::domain
