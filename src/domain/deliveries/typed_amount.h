#pragma once
// Amounts and numbers written back into a form the way a person would type them, so that what a
// form fills in reads again as the same value.
#include <cstdint>
#include <string>

namespace quelvo::domain {

// Whole pesos ("1500"), or pesos, a comma and two cent digits ("1500,50"); no thousands
// separator, so the money-text reader gives the same cents back.
std::string amount_as_typed(std::int64_t cents);

// The shortest form of the number with a decimal comma: 12.5 gives "12,5", 10 gives "10".
std::string number_as_typed(double value);

}  // namespace quelvo::domain
