/*
 * Checks a discount in its two stages: check_discount turns what was typed into a value or a
 * message, and compute_discount applies a value to an amount in cents. The second stage is also
 * given values the first would refuse, and has to keep the result between zero and the subtotal.
 */
#include "domain/money/discount.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

// A comma marks decimals and a dot groups thousands, so "$ 1.500" is 1500 pesos, or 150000 cents.
// An empty type means no discount and the typed text is ignored. A refusal leaves the value at 0.
TEST(DiscountCheck, ReadsTheTypedValueByItsType) {
  const struct {
    std::string_view tipo;
    std::string_view typed;
    std::string_view message;
    double value;
  } cases[] = {
      {"", "cualquier cosa", "", 0},
      {"porcentaje", "10", "", 10},
      {"porcentaje", "12,5%", "", 12.5},
      {"porcentaje", "100", "", 100},
      {"porcentaje", "0", "El porcentaje tiene que ser mayor a cero y hasta 100.", 0},
      {"porcentaje", "100,01", "El porcentaje tiene que ser mayor a cero y hasta 100.", 0},
      {"porcentaje", "abc", "El porcentaje tiene que ser mayor a cero y hasta 100.", 0},
      {"importe", "$ 1.500", "", 150000},
      {"importe", "0,5", "", 50},
      {"importe", "0", "El importe del descuento tiene que ser mayor a cero.", 0},
      {"importe", "-20", "El importe del descuento tiene que ser mayor a cero.", 0},
      {"importe", "", "El importe del descuento tiene que ser mayor a cero.", 0},
      {"regalo", "10", "Seleccione el tipo de descuento.", 0},
  };
  for (const auto& c : cases) {
    const DiscountCheck check = check_discount(c.tipo, c.typed);
    EXPECT_EQ(check.error, c.message) << c.tipo << " " << c.typed;
    EXPECT_EQ(check.value, c.value) << c.tipo << " " << c.typed;
  }
}

// The amount is rounded first, 100.6 to 101, and a negative one counts as 0. The total is the
// subtotal less the rounded discount: half of 1001 is 500.5, taken as 501, which leaves 500, so
// the parts still add up. Negative discounts count as none.
TEST(DiscountComputation, NeverMoreThanTheSubtotal) {
  const struct {
    double amount;
    std::string_view tipo;
    double value;
    Discount discount;
  } cases[] = {
      {220000, "porcentaje", 10, {220000, 22000, 198000}},
      {220000, "porcentaje", 150, {220000, 220000, 0}},  // capped at 100 %
      {999, "porcentaje", 12.5, {999, 125, 874}},        // 124.875 rounds to 125
      {1001, "porcentaje", 50, {1001, 501, 500}},        // a half rounds up
      {220000, "porcentaje", 0, {220000, 0, 220000}},
      {220000, "importe", 5000, {220000, 5000, 215000}},
      {220000, "importe", 300000, {220000, 220000, 0}},
      {220000, "importe", -5000, {220000, 0, 220000}},
      {220000, "", 5000, {220000, 0, 220000}},
      {-100, "importe", 50, {0, 0, 0}},
      {100.6, "", 0, {101, 0, 101}},
  };
  for (const auto& c : cases) {
    const Discount discount = compute_discount(c.amount, c.tipo, c.value);
    EXPECT_EQ(discount.subtotal, c.discount.subtotal) << c.amount << " " << c.tipo;
    EXPECT_EQ(discount.descuento, c.discount.descuento) << c.amount << " " << c.tipo;
    EXPECT_EQ(discount.total, c.discount.total) << c.amount << " " << c.tipo;
  }
}

}  // namespace
}  // namespace quelvo::domain
