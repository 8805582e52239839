#pragma once
// Readers of typed percentages and quantities.
#include <optional>
#include <string_view>

namespace quelvo::domain {

// "12,5%" reads 12.5; a value from 0 to 100 with at most two decimals, otherwise nothing.
std::optional<double> read_percentage(std::string_view typed);

// "0,5" reads 0.5 and "1.250" reads 1.25 (a point is always decimal here, unlike in amounts); a
// value above 0 and at most 99999 with at most three decimals, otherwise nothing.
std::optional<double> read_quantity(std::string_view typed);

}  // namespace quelvo::domain
