#pragma once
// Names are matched as the same when their comparison forms are equal: "José " matches "jose".
#include <string>
#include <string_view>

namespace quelvo::domain {

// The text decomposed (NFD), without its combining marks, in lower case and trimmed.
std::string comparison_form(std::string_view text);

// Plain lower case, accents kept ("JOSÉ" gives "josé"); for the few matches that are not by
// comparison form.
std::string lower_case(std::string_view text);

}  // namespace quelvo::domain
