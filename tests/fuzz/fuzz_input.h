#pragma once
// What the fuzz targets share: the input as text, and the input cut into the parts one reader
// takes (lines, or fields of a form).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quelvo::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The text cut at every newline; the last line may be empty.
inline std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace quelvo::fuzz
