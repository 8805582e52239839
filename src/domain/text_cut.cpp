#include "domain/text_cut.h"

#include "domain/text.h"

namespace quelvo::domain {
namespace {

// Bytes of the UTF-8 sequence that starts with this byte; stray bytes are taken one at a time.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Characters beyond the basic plane take a surrogate pair in UTF-16.
std::size_t code_units(std::size_t bytes) { return bytes == 4 ? 2 : 1; }

}  // namespace

std::size_t text_length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t bytes = sequence_length(static_cast<unsigned char>(text[at]));
    units += code_units(bytes);
    at += bytes;
  }
  return units;
}

std::string_view cut_text(std::string_view text, std::size_t limit) {
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t bytes = sequence_length(static_cast<unsigned char>(text[at]));
    if (units + code_units(bytes) > limit) break;
    units += code_units(bytes);
    at += bytes;
  }
  return text.substr(0, std::min(at, text.size()));
}

std::string_view trimmed_and_cut(std::string_view text, std::size_t limit) {
  return cut_text(trim(text), limit);
}

}  // namespace quelvo::domain
