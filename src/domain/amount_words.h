#pragma once
// The amount written in words, as vouchers print it under the total.
#include <cstdint>
#include <string>

namespace quelvo::domain {

// "SON PESOS: UN MILLÓN VEINTIÚN MIL CIENTO UN con 05/100" for 102110105 cents. A negative amount
// is written by its absolute value.
std::string amount_in_words(std::int64_t cents);

// The upper-case Spanish words of a whole number of pesos: "CERO", "CIEN", "VEINTIÚN MIL".
std::string pesos_in_words(std::uint64_t pesos);

}  // namespace quelvo::domain
