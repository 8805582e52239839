#pragma once
// Money is held as whole cents of Argentine pesos; these are the ways it is shown and read.
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::domain {

// "$ 1.234,56"; a negative amount as "-$ 1.234,56".
std::string format_money(std::int64_t cents);
// "1.234,56" and "-1.234,56".
std::string format_money_plain(std::int64_t cents);
// "1234.56" and "-0.05": the form the server keeps amounts in.
std::string decimal_money_text(std::int64_t cents);

// The value times 100, rounded; nothing when it is not a finite number or does not fit.
std::optional<std::int64_t> cents_reading(double value);
// Numeric text as the server or a file writes it ("1234.50", " -3e2 "); nothing when not numeric.
std::optional<std::int64_t> cents_reading(std::string_view numeric_text);
inline std::optional<std::int64_t> cents_reading(const char* numeric_text) {
  return cents_reading(std::string_view(numeric_text));
}
// A JSON number or numeric text; nothing for anything else.
std::optional<std::int64_t> cents_reading(const boost::json::value& value);

// An amount as a person types it: "$ 4.500", "4500,5", "4.500,50", "-20"; nothing when the text
// is not an amount.
std::optional<std::int64_t> read_money_text(std::string_view typed);

}  // namespace quelvo::domain
