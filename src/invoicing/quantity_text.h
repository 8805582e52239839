#pragma once
// Quantities as people read and type them in Argentina.
#include <string>

namespace quelvo::invoicing {

// "1.500" and "2,5": grouped thousands, a decimal comma, up to three decimals.
std::string quantity_display(double cantidad);
// "1500" and "2,5": what the quantity reader reads back as the same quantity.
std::string quantity_typing(double cantidad);

}  // namespace quelvo::invoicing
