/*
 * Turns loosely typed stored values into numbers, cents, flags, account numbers and ids. The
 * numeric readers share number_of_text for text, so a number written as text is read by the same
 * rules in each.
 */
#include "domain/row_values.h"

#include <charconv>
#include <cmath>

#include "domain/decimal.h"
#include "domain/record_keys.h"
#include "domain/text.h"

namespace quelvo::domain {

std::optional<double> number_of_text(std::string_view text) {
  text = trim(text);
  if (!parse_decimal(text)) return std::nullopt;
  // std::from_chars does not accept a leading plus sign, so "+12.5" is passed on as "12.5".
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A magnitude that a double cannot hold reads as nothing.
  if (result.ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> number_of(store::Value value) {
  if (value.is_string()) return number_of_text(value.str());
  return value.number();
}

std::optional<double> number_of(const boost::json::value& value) {
  if (value.is_string()) return number_of_text(value.get_string());
  if (value.is_number()) return value.to_number<double>();
  return std::nullopt;
}

std::int64_t cents_of(store::Value value) {
  // A stored integer skips the conversion to double, which would lose exactness above 2^53.
  if (const auto whole = value.integer(); whole && value.kind() == store::Kind::integer)
    return *whole;
  const auto number = number_of(value);
  return number ? to_whole(*number).value_or(0) : 0;
}

bool is_false(store::Value value) { return value.boolean() == false; }
bool is_true(store::Value value) { return value.boolean() == true; }
bool is_true(const boost::json::value* value) {
  return value != nullptr && value->is_bool() && value->get_bool();
}
bool is_false(const boost::json::value* value) {
  return value != nullptr && value->is_bool() && !value->get_bool();
}

int account_number(store::Value cuenta) {
  const auto number = number_of(cuenta);
  // The comparison is exact: 2 and "2" give 2, while 2.5, 5 and a value that is no number give 0.
  for (int n = 1; n <= 4; ++n)
    if (number == n) return n;
  return 0;
}

std::string_view record_id(const store::Row& row) {
  const std::string_view id = row[key::id].str();
  return id.empty() ? row.key() : id;
}

boost::json::value json_number(double value) {
  // 25.0 equals its whole value and becomes 25; 12.5 does not and stays a double.
  if (const auto whole = to_whole(value); whole && static_cast<double>(*whole) == value)
    return *whole;
  return value;
}

}  // namespace quelvo::domain
