/*
 * Turns what was typed as a discount into a number, and that number into a subtotal, discount and
 * total in whole cents. check_discount answers with a percentage or with cents depending on the
 * type, so compute_discount must be given the same type along with the value.
 */
#include "domain/money/discount.h"

#include <algorithm>

#include "domain/decimal.h"
#include "domain/money.h"
#include "domain/readers.h"

namespace quelvo::domain {
namespace {

// A value that to_whole cannot convert counts as 0, just as a negative one does.
std::int64_t at_least_zero(double value) {
  return std::max<std::int64_t>(to_whole(value).value_or(0), 0);
}

std::int64_t discount_of(std::int64_t subtotal, std::string_view tipo, double value) {
  // A subtotal of 999 at 15 percent gives 149.85, recorded as 150. NaN is not above 0, so it takes
  // nothing.
  if (tipo == "porcentaje" && value > 0)
    return std::min(
        subtotal,
        to_whole(static_cast<double>(subtotal) * std::min(value, 100.0) / 100).value_or(0));
  if (tipo == "importe") return std::min(subtotal, at_least_zero(value));
  return 0;
}

}  // namespace

DiscountCheck check_discount(std::string_view tipo, std::string_view typed) {
  if (tipo.empty()) return {};
  if (tipo == "porcentaje") {
    const auto percentage = read_percentage(typed);
    if (!percentage || *percentage <= 0)
      return {"El porcentaje tiene que ser mayor a cero y hasta 100."};
    return {"", *percentage};
  }
  if (tipo == "importe") {
    const auto cents = read_money_text(typed);
    if (!cents || *cents <= 0) return {"El importe del descuento tiene que ser mayor a cero."};
    return {"", static_cast<double>(*cents)};
  }
  return {"Seleccione el tipo de descuento."};
}

Discount compute_discount(double amount, std::string_view tipo, double value) {
  Discount discount;
  discount.subtotal = at_least_zero(amount);
  discount.descuento = discount_of(discount.subtotal, tipo, value);
  discount.total = discount.subtotal - discount.descuento;
  return discount;
}

}  // namespace quelvo::domain
