/*
 * Checks the messages that refuse a payment or withdrawal, where an empty message means it is
 * admitted. The account's purpose in the settings decides which kind of outflow it allows, and the
 * full movement check applies that rule after those on date, account, type and amount.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "domain/money/argument_checks.h"
#include "domain/money/movement_checks.h"
#include "domain/settings.h"

namespace quelvo::domain {
namespace {

TEST(MovementPurpose, EachAccountAdmitsOneKindOfOutflow) {
  const boost::json::object settings = default_settings();
  const struct {
    int cuenta;
    std::string_view tipo;
    std::string_view message;
  } cases[] = {
      {1, "pago", "La mercadería se anota como compra, en su propia cuenta."},
      {1, "retiro", "La mercadería se anota como compra, en su propia cuenta."},
      {2, "pago", ""},
      {2, "retiro", "De Gastos solo salen pagos."},
      {3, "retiro", ""},
      {3, "pago", "De esta cuenta solo se retira."},
      {4, "retiro", ""},
      {4, "pago", "De esta cuenta solo se retira."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_movement_purpose(settings, c.cuenta, c.tipo), c.message)
        << c.cuenta << " " << c.tipo;
}

// Swapping the purposes of accounts 1 and 4 swaps their answers, so the account number by itself
// must not decide anything.
TEST(MovementPurpose, FollowsThePurposeNotThePosition) {
  boost::json::object settings = default_settings();
  settings["proposito_1"] = "ganancia";
  settings["proposito_4"] = "mercaderia";
  EXPECT_EQ(check_movement_purpose(settings, 1, "retiro"), "");
  EXPECT_EQ(check_movement_purpose(settings, 4, "retiro"),
            "La mercadería se anota como compra, en su propia cuenta.");
}

// Early rows break several rules at once, so the expected message shows which rule is asked first.
// An amount of 99.9 is refused like zero because cents must be whole, and "Pago" is refused
// because the type is matched by case.
TEST(MovementCheck, RulesInOrder) {
  const boost::json::object settings = default_settings();
  // The same 2 as text and as a number: number_argument does not convert text, so "texto" ends in
  // the message about the account.
  const auto arguments = boost::json::parse(R"({"texto":"2","numero":2})").as_object();
  const struct {
    std::string_view fecha;
    double cuenta;
    std::string_view tipo;
    double monto;
    std::string_view message;
  } cases[] = {
      {"2025-03-10", 2, "pago", 15000, ""},
      {"", 0, "", 0, "Falta la fecha."},
      {"2025-03-10", 0, "", 0, "Seleccione una cuenta."},
      {"2025-03-10", 2.5, "", 0, "Seleccione una cuenta."},
      {"2025-03-10", number_argument(arguments, "texto"), "pago", 15000, "Seleccione una cuenta."},
      {"2025-03-10", number_argument(arguments, "numero"), "pago", 15000, ""},
      {"2025-03-10", 2, "Pago", 0, "Seleccione si es un pago o un retiro."},
      {"2025-03-10", 2, "pago", 0, "El monto tiene que ser mayor a cero."},
      {"2025-03-10", 2, "pago", 99.9, "El monto tiene que ser mayor a cero."},
      {"2025-03-10", 4, "pago", 15000, "De esta cuenta solo se retira."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_movement(c.fecha, c.cuenta, c.tipo, c.monto, settings), c.message)
        << c.fecha << " " << c.cuenta << " " << c.tipo << " " << c.monto;
}

}  // namespace
}  // namespace quelvo::domain
