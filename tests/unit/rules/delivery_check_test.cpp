/*
 * Checks the rules that accept or refuse a delivery, a collection and a customer before anything
 * is recorded. Each check returns the message for the first broken rule, or an empty text when all
 * hold, so the tables pin down the order of the rules as well as their limits. Amounts are doubles
 * in cents because they come from JSON arguments: number_argument turns whatever is not a number
 * into NaN, and the amount rules must then refuse it.
 */
#include "domain/money/delivery_check.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <cmath>

#include "domain/money/argument_checks.h"
#include "domain/money/collection_check.h"
#include "domain/money/customer_checks.h"
#include "domain/settings.h"
#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// NaN compares false with every number, so a rule written only as "refuse if zero or less" would
// let it through.
constexpr double kNaN = NAN;

// The order is description, total, then the state with its collected amount. The blank description
// row also has a zero total, an unknown state and a negative amount, yet only the description is
// reported.
TEST(DeliveryCheck, FirstFailingRuleAnswers) {
  const struct {
    std::string_view description;
    double total;
    // Matched exactly, so "Pagado" with a capital is as unknown as an empty state.
    // "falta_diferencia" needs whole cents strictly between 0 and the total: 1 of 450000 passes,
    // while 0, 1000 of 1000 and 250.5 do not.
    std::string_view state;
    double collected;
    std::string_view message;
  } cases[] = {
      {"Milanesas", 450000, "pagado", 450000, ""},
      {"Milanesas", 450000, "falta_diferencia", 1, ""},
      {"Milanesas", 450000, "no_abono", 0, ""},
      {"  \t ", 0, "cualquiera", -5, "Falta la descripción."},
      {"Milanesas", 0, "pagado", 0, "El monto tiene que ser mayor a cero."},
      {"Milanesas", 100.5, "pagado", 100.5, "El monto tiene que ser mayor a cero."},
      {"Milanesas", kNaN, "pagado", 0, "El monto tiene que ser mayor a cero."},
      {"Milanesas", 1000, "pagado", 999, "Si está pagado, se cobra el total."},
      {"Milanesas", 1000, "pagado", kNaN, "Si está pagado, se cobra el total."},
      {"Milanesas", 1000, "no_abono", 1, "Si no abonó, lo cobrado queda en cero."},
      {"Milanesas", 1000, "falta_diferencia", 0,
       "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {"Milanesas", 1000, "falta_diferencia", 1000,
       "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {"Milanesas", 1000, "falta_diferencia", 250.5,
       "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {"Milanesas", 1000, "", 0, "Seleccione si pagó, si falta una diferencia o si no abonó."},
      {"Milanesas", 1000, "Pagado", 1000,
       "Seleccione si pagó, si falta una diferencia o si no abonó."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_delivery(c.description, c.total, c.state, c.collected), c.message)
        << c.description << " " << c.total << " " << c.state << " " << c.collected;
}

TEST(DeliveryCheck, ResultDefaultsToCompleteAndNeedsItsReason) {
  // A known result is kept; an empty or unknown one becomes "completa".
  EXPECT_EQ(delivery_result("devolucion"), "devolucion");
  EXPECT_EQ(delivery_result(""), "completa");
  EXPECT_EQ(delivery_result("perdida"), "completa");
  // The arguments are result, collected amount and reason. Only a complete delivery gets by
  // without a reason.
  EXPECT_EQ(check_delivery_result("completa", 1000, ""), "");
  EXPECT_EQ(check_delivery_result("parcial", 1000, " Faltó una caja "), "");
  EXPECT_EQ(check_delivery_result("no_realizada", 0, "Cerrado"), "");
  // A delivery paid in full passes the delivery check, then a result of "not made" refuses it.
  EXPECT_EQ(check_delivery("Milanesas", 1000, "pagado", 1000), "");
  // The reason is filled in here, so the money alone causes the refusal.
  EXPECT_EQ(check_delivery_result("no_realizada", 1000, "Cerrado"),
            "Si no se entregó, lo cobrado queda en cero.");
  // A reason made of spaces counts as missing.
  EXPECT_EQ(check_delivery_result("devolucion", 0, "   "),
            "Anote el motivo de la diferencia, la devolución o la entrega que no se hizo.");
}

// 25/25/25/24.99 does not add up: money collected cannot be split, but nothing collected needs no
// split.
class BrokenPercentagesTest : public ::testing::Test {
 protected:
  // Runs after settings has been filled with the defaults, so only this one share changes and the
  // sum becomes 99.99.
  void SetUp() override { settings["porcentaje_4"] = 24.99; }
  boost::json::object settings = default_settings();
};

TEST_F(BrokenPercentagesTest, RefuseCollectionsButNotAnUnpaidDelivery) {
  const std::string_view refusal =
      "Los porcentajes de las cuentas no suman 100%. Informe al administrador.";
  EXPECT_EQ(check_delivery_percentages(0, settings), "");
  // One cent collected is enough to need the split and be refused.
  EXPECT_EQ(check_delivery_percentages(1, settings), refusal);
  // The customer, date and amount are all valid, so only the percentages can cause this answer.
  EXPECT_EQ(check_collection("c1", true, "2025-03-10", 1000, settings), refusal);
  EXPECT_EQ(check_delivery_percentages(1, default_settings()), "");
}

// The order is customer chosen, customer found, date, then amount. The default settings add up, so
// the percentage rule stays out of the way.
TEST(CollectionCheck, RulesInOrder) {
  const boost::json::object settings = default_settings();
  const struct {
    std::string_view cliente_id;
    // The lookup result is passed in separately from the id, which lets an empty choice and an
    // unknown customer give different messages.
    bool found;
    std::string_view fecha;
    // 1e300 is positive and has no fraction, but it is far beyond a 64-bit integer, so a check for
    // whole numbers alone would not stop it.
    double monto;
    std::string_view message;
  } cases[] = {
      {"c1", true, "2025-03-10", 120000, ""},
      {"", false, "", 0, "Seleccione un cliente."},
      {"c9", false, "", 0, "No se encontró el cliente."},
      {"c1", true, "", 0, "Falta la fecha."},
      {"c1", true, "2025-03-10", 0, "El monto tiene que ser mayor a cero."},
      {"c1", true, "2025-03-10", -100, "El monto tiene que ser mayor a cero."},
      {"c1", true, "2025-03-10", 10.5, "El monto tiene que ser mayor a cero."},
      {"c1", true, "2025-03-10", 1e300, "El monto tiene que ser mayor a cero."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_collection(c.cliente_id, c.found, c.fecha, c.monto, settings), c.message)
        << c.cliente_id << " " << c.monto;
}

// Text such as "2" is not converted, and null or a missing key gives the same NaN. The tests use
// isnan because NaN is not equal even to itself.
TEST(NumberArgument, OnlyJsonNumbersAreNumbers) {
  const boost::json::object arguments =
      boost::json::parse(R"({"a":2,"b":"2","c":null,"d":2.5})").as_object();
  EXPECT_EQ(number_argument(arguments, "a"), 2);
  EXPECT_EQ(number_argument(arguments, "d"), 2.5);
  EXPECT_TRUE(std::isnan(number_argument(arguments, "b")));
  EXPECT_TRUE(std::isnan(number_argument(arguments, "c")));
  EXPECT_TRUE(std::isnan(number_argument(arguments, "missing")));
}

TEST(NewCustomer, NeedsANameAModeAndANameNotTaken) {
  const auto clientes = testing::rows(
      {R"({"id":"c1","nombre":"José Pérez"})", R"({"id":"c2","nombre":"Almacén  Don Tito"})"});
  EXPECT_EQ(check_new_delivery_customer("  ", "", clientes), "Falta el nombre del cliente.");
  // The name is already taken here too, but the missing payment mode is reported first.
  EXPECT_EQ(check_new_delivery_customer("jose perez ", "", clientes),
            "Seleccione la modalidad de pago.");
  // Names are compared without regard to case, accents or outer spaces, so "jose perez " meets
  // "José Pérez".
  EXPECT_EQ(check_new_delivery_customer("jose perez ", "contrarreembolso", clientes),
            "Ya hay un cliente con ese nombre. Elíjalo en la lista.");
  EXPECT_EQ(check_new_delivery_customer("JOSÉ PÉREZ", "contrarreembolso", clientes),
            "Ya hay un cliente con ese nombre. Elíjalo en la lista.");
  EXPECT_EQ(check_new_delivery_customer("José Pérez Hijo", "contrarreembolso", clientes), "");
  EXPECT_EQ(check_new_order_customer("  ", clientes), "Falta el nombre del cliente.");
  EXPECT_EQ(check_new_order_customer("almacen  don tito", clientes),
            "Ya hay un cliente con ese nombre. Elíjalo en la lista.");
  // Inner spaces do count: the stored name has two before "Don", so this one with a single space
  // is a different name.
  EXPECT_EQ(check_new_order_customer("Almacén Don Tito", clientes), "");
  EXPECT_EQ(check_chosen_customer("", false), "Seleccione un cliente.");
  EXPECT_EQ(check_chosen_customer("c9", false), "No se encontró el cliente.");
  EXPECT_EQ(check_chosen_customer("c1", true), "");
  EXPECT_EQ(check_chosen_order_customer("", false), "Seleccione un cliente.");
  // For an order, an unknown id gets the same message as no choice, unlike check_chosen_customer
  // above.
  EXPECT_EQ(check_chosen_order_customer("c9", false), "Seleccione un cliente.");
  EXPECT_EQ(check_chosen_order_customer("c1", true), "");
}

}  // namespace
}  // namespace quelvo::domain
