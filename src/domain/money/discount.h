#pragma once
// One discount on a gross amount, as a percentage or as a fixed amount: the same check and the
// same computation wherever a discount is taken (deliveries, orders, vouchers).
#include <cstdint>
#include <string_view>

namespace quelvo::domain {

struct DiscountCheck {
  std::string_view error;  // empty when the typed discount is usable
  double value = 0;        // the percentage, or the discount in cents; 0 without a type
};

// No type is no discount; `porcentaje` reads the typed value as a percentage above 0 ("El
// porcentaje tiene que ser mayor a cero y hasta 100."), `importe` as an amount above 0 ("El importe
// del descuento tiene que ser mayor a cero."); any other type gives "Seleccione el tipo de
// descuento.".
DiscountCheck check_discount(std::string_view tipo, std::string_view typed);

struct Discount {
  std::int64_t subtotal = 0;
  std::int64_t descuento = 0;
  std::int64_t total = 0;
};

// The subtotal is the amount rounded, at least 0. A percentage (capped at 100) takes that share of
// it, rounded; a fixed amount is rounded and at least 0; neither discount exceeds the subtotal.
// Any other type, or a percentage that is not above 0, is no discount.
Discount compute_discount(double amount, std::string_view tipo, double value);

}  // namespace quelvo::domain
