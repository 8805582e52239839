#pragma once
// Quantities of goods as people in Argentina read them: a decimal comma, at most three decimals,
// the thousands grouped as the es-AR format groups them.
#include <string>

namespace quelvo::domain {

std::string spanish_quantity(double cantidad);

}  // namespace quelvo::domain
