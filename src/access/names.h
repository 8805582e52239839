#pragma once
// Length rules of the names people type to enter. Lengths count characters (code points), so an
// accented name is not cut shorter than a plain one.
#include <cstddef>
#include <string>
#include <string_view>

namespace quelvo::access {

inline constexpr std::size_t kNameLimit = 40;
// Shorter names are refused at login and at creation.
inline constexpr std::size_t kShortestName = 2;

// The number of characters; a byte that is not valid UTF-8 counts as one.
std::size_t character_count(std::string_view text);

// The first `limit` characters, never splitting one.
std::string_view first_characters(std::string_view text, std::size_t limit);

// The name as a user's `nombre` keeps it: trimmed, then cut to kNameLimit characters.
std::string stored_name(std::string_view typed);

}  // namespace quelvo::access
