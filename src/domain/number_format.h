#pragma once
// Numbers written the way people in Argentina read them: points between thousands and a decimal
// comma ("1.234,5").
#include <string>

namespace quelvo::domain {

// The value rounded to at most `max_decimals` places, with trailing zeros kept down to
// `min_decimals`: (12.5, 1, 1) reads "12,5", (25, 0, 2) reads "25", (-1234.5, 1, 1) "-1.234,5".
std::string format_number(double value, int min_decimals, int max_decimals);

// A margin or share with one decimal and "%" right after it: "12,5%", "-10,0%".
std::string format_percent(double value);

}  // namespace quelvo::domain
