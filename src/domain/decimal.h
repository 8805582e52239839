#pragma once
// Exact reading of decimal numbers. Amounts typed or received as text are scaled digit by digit,
// never through a binary fraction, so 4500.5 or 1.005 scale to what was written. Rounding follows
// the browser's Math.round: to the nearest integer, halves toward positive infinity.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::domain {

// A number as written: value = (negative ? -1 : 1) × digits × 10^exponent.
struct DecimalText {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Reads an optional sign, digits with an optional point (at least one digit on some side) and an
// optional exponent ("-12.5", ".5", "3e2"). Nothing for anything else, blanks included.
std::optional<DecimalText> parse_decimal(std::string_view text);

// The number times 10^places, rounded as Math.round does; nothing when it does not fit 64 bits.
std::optional<std::int64_t> round_scaled(const DecimalText& number, int places);

// The shortest text that reads back as the same double ("0.1", "-34.6037"), in plain notation.
std::string shortest_text(double value);

// Digits, optionally followed by a point and one to `max_decimals` more digits: the only shape a
// typed number may have once its separators are settled.
bool is_plain_decimal(std::string_view text, std::size_t max_decimals);

// A typed number with a comma uses the comma as its decimal point and points as thousands
// separators: every point is dropped and the first comma becomes the point ("1.234,5" → "1234.5").
// Text without a comma is left as it is.
void settle_decimal_comma(std::string& text);

// Math.round on a double: exact, unlike floor(x + 0.5), for values just below a half.
double round_half_up(double value);

// The double rounded to a whole number, or nothing when it is not finite or does not fit 64 bits.
std::optional<std::int64_t> to_whole(double value);

}  // namespace quelvo::domain
