#pragma once
// Quantities of goods have up to three decimals; sums are kept at that precision as they grow,
// so 2 + 1.5 boxes read 3.5 and not a binary neighbour of it.
#include <string>

namespace quelvo::domain {

double round_quantity(double quantity);

// A quantity as people read it in Argentina: "25,5", "0,125", "12.500".
std::string quantity_shown(double quantity);

}  // namespace quelvo::domain
