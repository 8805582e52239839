#pragma once
// Blank handling shared by every reader of typed text. "Blank" is what a browser's trim() removes:
// the ASCII blanks plus every Unicode space separator, the no-break spaces and the line and
// paragraph separators, so a value pasted from a formatted document reads the same as one typed by
// hand.
#include <string>
#include <string_view>

namespace quelvo::domain {

bool is_blank(char32_t code_point);
// The text without leading and trailing blanks; a view into the argument.
std::string_view trim(std::string_view text);
// The text with every blank removed, wherever it stands.
std::string remove_blanks(std::string_view text);

}  // namespace quelvo::domain
