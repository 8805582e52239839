#pragma once
// Versions are dotted texts such as "1.2.32".
#include <string_view>

namespace quelvo::domain {

// True when the offered version is newer than the installed one. Parts are compared as numbers from
// the left, a missing part counting as 0; an empty text, or an offered version with a part that is
// not a whole number, is never newer. A malformed installed part counts as 0, so a damaged install
// still learns of a proper release.
bool is_newer_version(std::string_view installed, std::string_view offered);

}  // namespace quelvo::domain
