#pragma once
// Length rules of the names people type to enter. Lengths count UTF-16 code units, as the phones
// and the earlier edition count them, so a name accepted here is the same name everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace quelvo::access {

inline constexpr std::size_t kNameLimit = 40;
// Shorter names are refused at login and at creation.
inline constexpr std::size_t kShortestName = 2;

// The name as a user's `nombre` keeps it: trimmed, then cut to kNameLimit units.
std::string stored_name(std::string_view typed);

}  // namespace quelvo::access
