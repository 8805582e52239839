/*
 * Prints the absolute value with a fixed number of decimals, then trims and groups that text and
 * puts the sign back last.
 */
#include "domain/number_format.h"

#include <cmath>
#include <cstdio>

namespace quelvo::domain {

std::string format_number(double value, int min_decimals, int max_decimals) {
  char fixed[64];
  std::snprintf(fixed, sizeof fixed, "%.*f", max_decimals, std::fabs(value));
  std::string digits(fixed);
  std::string decimals;
  if (const std::size_t point = digits.find('.'); point != std::string::npos) {
    decimals = digits.substr(point + 1);
    digits.resize(point);
  }
  while (static_cast<int>(decimals.size()) > min_decimals && decimals.back() == '0')
    decimals.pop_back();
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A point goes wherever a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  // A value that rounds to zero loses its sign: -0.04 with one decimal reads "0,0".
  const bool zero = grouped.find_first_not_of("0.") == std::string::npos &&
                    decimals.find_first_not_of('0') == std::string::npos;
  std::string out = value < 0 && !zero ? "-" + grouped : grouped;
  if (!decimals.empty()) out += "," + decimals;
  return out;
}

std::string format_percent(double value) { return format_number(value, 1, 1) + "%"; }

}  // namespace quelvo::domain
