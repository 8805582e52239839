#pragma once
// Math.round of an exact quotient of integers: the nearest integer, halves toward positive
// infinity, with no binary fraction in between.
#include <cstdint>

namespace quelvo::domain {

// round(numerator / denominator) for a denominator above 0.
std::int64_t rounded_quotient(__int128 numerator, __int128 denominator);

}  // namespace quelvo::domain
