#include "domain/money/rounding.h"

namespace quelvo::domain {

std::int64_t rounded_quotient(__int128 numerator, __int128 denominator) {
  // floor(n / d + 1/2) = floor((2n + d) / 2d), with the division rounded toward minus infinity.
  const __int128 top = 2 * numerator + denominator;
  const __int128 bottom = 2 * denominator;
  __int128 quotient = top / bottom;
  if (top % bottom != 0 && top < 0) --quotient;
  return static_cast<std::int64_t>(quotient);
}

}  // namespace quelvo::domain
