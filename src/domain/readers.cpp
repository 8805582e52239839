#include "domain/readers.h"

#include <cstdint>
#include <string>

#include "domain/decimal.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

// The number in units of 10^-places, its shape already checked; a number too long for 64 bits
// reads as -1, which every range here refuses.
std::int64_t scaled(const std::string& plain_decimal, int places) {
  return round_scaled(*parse_decimal(plain_decimal), places).value_or(-1);
}

}  // namespace

std::optional<double> read_percentage(std::string_view typed) {
  std::string text(trim(typed));
  if (const auto percent = text.find('%'); percent != text.npos) text.erase(percent, 1);
  if (const auto comma = text.find(','); comma != text.npos) text[comma] = '.';
  if (!is_plain_decimal(text, 2)) return std::nullopt;
  const std::int64_t hundredths = scaled(text, 2);
  if (hundredths < 0 || hundredths > 100'00) return std::nullopt;
  return static_cast<double>(hundredths) / 100;
}

std::optional<double> read_quantity(std::string_view typed) {
  std::string text = remove_blanks(trim(typed));
  settle_decimal_comma(text);
  if (!is_plain_decimal(text, 3)) return std::nullopt;
  const std::int64_t thousandths = scaled(text, 3);
  if (thousandths <= 0 || thousandths > 99999'000) return std::nullopt;
  return static_cast<double>(thousandths) / 1000;
}

}  // namespace quelvo::domain
