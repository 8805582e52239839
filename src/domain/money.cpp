/*
 * Converts between whole cents and text in both directions. Writing goes through split, which
 * separates sign, pesos and cents for each of the three output forms. Reading ends in round_scaled
 * with two decimals, except for JSON integers, which are multiplied directly. Typed amounts first
 * pass through with_decimal_point, because people use points and commas both for thousands and for
 * decimals.
 */
#include "domain/money.h"

#include <algorithm>
#include <cmath>

#include "domain/decimal.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

struct Split {
  bool negative;
  std::uint64_t pesos;
  unsigned cents;
};

// Works on the magnitude as unsigned so the most negative amount has a magnitude too.
Split split(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(cents) + 1 : static_cast<std::uint64_t>(cents);
  // The sign travels apart from the pesos because it would be lost on small amounts: -5 cents is 0
  // pesos and 5 cents, and still has to show as "-0.05".
  return {negative, magnitude / 100, static_cast<unsigned>(magnitude % 100)};
}

std::string two_digits(unsigned value) {
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string grouped(std::uint64_t pesos) {
  const std::string digits = std::to_string(pesos);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A point goes in wherever the digits left are a multiple of three, except at the start:
    // 1234567 gets one before the 2 and one before the 5, giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

std::string formatted(std::int64_t cents, std::string_view symbol) {
  const Split s = split(cents);
  std::string out = s.negative ? "-" : "";
  out += symbol;
  out += grouped(s.pesos);
  out += ',';
  out += two_digits(s.cents);
  return out;
}

// Decides what the points and commas of a typed amount mean, leaving only a decimal point.
std::string with_decimal_point(std::string text) {
  if (text.find(',') != text.npos) {
    settle_decimal_comma(text);
    return text;
  }
  const auto last_point = text.rfind('.');
  if (last_point == text.npos) return text;
  const bool several_points = text.find('.') != last_point;
  // A single point followed by exactly three digits is read as a thousands mark, so "4.500" is
  // 4500 pesos, while "4.50" stays four pesos fifty. Two or more points are always thousands
  // marks.
  const bool thousands_group = text.size() - last_point - 1 == 3;
  if (several_points || thousands_group) std::erase(text, '.');
  return text;
}

}  // namespace

std::string format_money(std::int64_t cents) { return formatted(cents, "$ "); }

std::string format_money_plain(std::int64_t cents) { return formatted(cents, ""); }

std::string decimal_money_text(std::int64_t cents) {
  const Split s = split(cents);
  return (s.negative ? "-" : "") + std::to_string(s.pesos) + "." + two_digits(s.cents);
}

std::optional<std::int64_t> cents_reading(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Takes the same decimal route as numeric text, so a number and its text form are rounded by one
  // rule.
  return cents_reading(std::string_view(shortest_text(value)));
}

std::optional<std::int64_t> cents_reading(std::string_view numeric_text) {
  const auto number = parse_decimal(trim(numeric_text));
  if (!number) return std::nullopt;
  return round_scaled(*number, 2);
}

std::optional<std::int64_t> cents_reading(const boost::json::value& value) {
  std::int64_t cents = 0;
  switch (value.kind()) {
    case boost::json::kind::int64:
      // Integers skip the decimal route. The builtin reports when the product does not fit the
      // signed result, so an amount too large answers nothing instead of wrapping around.
      if (__builtin_mul_overflow(value.get_int64(), 100, &cents)) return std::nullopt;
      return cents;
    case boost::json::kind::uint64:
      if (__builtin_mul_overflow(value.get_uint64(), 100u, &cents)) return std::nullopt;
      return cents;
    case boost::json::kind::double_:
      return cents_reading(value.get_double());
    case boost::json::kind::string:
      return cents_reading(std::string_view(value.get_string()));
    default:
      return std::nullopt;
  }
}

std::optional<std::int64_t> read_money_text(std::string_view typed) {
  std::string text = remove_blanks(trim(typed));
  if (!text.empty() && text[0] == '$') text.erase(0, 1);
  if (text.empty()) return std::nullopt;
  // The sign is taken off before the decimal check and put back at the end, so rounding works on
  // the magnitude. "$ -20" loses its blanks and "$", then its "-", and reads as -2000 cents.
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  text = with_decimal_point(std::move(text));
  if (!is_plain_decimal(text, text.size())) return std::nullopt;
  const auto cents = round_scaled(*parse_decimal(text), 2);
  if (!cents) return std::nullopt;
  return negative ? -*cents : *cents;
}

}  // namespace quelvo::domain
