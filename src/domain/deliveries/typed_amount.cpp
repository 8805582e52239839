/*
 * Writes amounts and numbers as form text with a decimal comma.
 */
#include "domain/deliveries/typed_amount.h"

#include <algorithm>
#include <cstdlib>

#include "domain/decimal.h"

namespace quelvo::domain {

std::string amount_as_typed(std::int64_t cents) {
  const std::int64_t pesos = cents / 100;
  const std::int64_t rest = std::llabs(cents % 100);
  // Division drops the sign when the pesos are 0, so it is put back by hand: -5 cents gives
  // "-0,05".
  std::string out = (cents < 0 && pesos == 0 ? "-" : "") + std::to_string(pesos);
  if (rest == 0) return out;
  return out + (rest < 10 ? ",0" : ",") + std::to_string(rest);
}

std::string number_as_typed(double value) {
  std::string out = shortest_text(value);
  std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

}  // namespace quelvo::domain
