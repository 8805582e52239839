#pragma once
// CUIT, the Argentine taxpayer number: eleven digits, the last one a check digit.
#include <string>
#include <string_view>

namespace quelvo::domain {

// Only the digits of the text: "20-12345678-6" gives "20123456786". Callers check this form.
std::string digits_only(std::string_view text);

// True when the text is exactly eleven digits whose last one is the right check digit.
bool is_valid_cuit(std::string_view digits);

// "20-12345678-6" for a text with exactly eleven digits (other characters ignored), else empty.
std::string cuit_display(std::string_view text);

}  // namespace quelvo::domain
