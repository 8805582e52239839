/*
 * Checks how unpaid deliveries and later collections combine into what a customer owes. The
 * fixture's rows go through the single-customer sum, the pass over all customers and the detail by
 * delivery, so the three views can be compared on the same figures. Ana is left owing 300 and
 * Bruno has a credit of 100. A debt then becomes a state, and on-account customers also get due
 * days.
 */
#include "domain/money/customer_debt.h"

#include <gtest/gtest.h>

#include "domain/money/debt_detail.h"
#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// Two customers: Ana left 1000 and 500 unpaid and paid 1200 later; Bruno's delivery was not made.
class DebtTest : public ::testing::Test {
 protected:
  // e2 stands before e1 although it is later, so the detail tests pass only if deliveries are
  // ordered by date.
  std::vector<store::Row> entregas = testing::rows({
      R"({"id":"e2","fecha":"2025-03-05","cliente_id":"ana","descripcion":"Queso",)"
      R"("monto_total":800,"monto_cobrado":300,"resultado":"parcial"})",
      R"({"id":"e1","fecha":"2025-03-01","cliente_id":"ana","descripcion":"Milanesas",)"
      R"("monto_total":3000,"monto_cobrado":2000,"resultado":"completa"})",
      R"({"id":"e3","fecha":"2025-03-02","cliente_id":"bruno","descripcion":"Pollo",)"
      R"("monto_total":5000,"monto_cobrado":0,"resultado":"no_realizada"})",
      R"({"id":"e4","fecha":"2025-03-03","cliente_id":"bruno","descripcion":"Pan",)"
      R"("monto_total":700,"monto_cobrado":700,"resultado":"devolucion"})",
  });
  std::vector<store::Row> cobros = testing::rows({
      R"({"id":"k1","fecha":"2025-03-06","cliente_id":"ana","monto":1200})",
      R"({"id":"k2","fecha":"2025-03-07","cliente_id":"bruno","monto":100})",
  });
  store::Row ana = testing::row(R"({"id":"ana","nombre":"Ana","modalidad":"contrarreembolso"})");
};

TEST_F(DebtTest, DeliveriesLeftUnpaidLessCollections) {
  EXPECT_EQ(customer_debt("ana", entregas, cobros), 1000 + 500 - 1200);
  // Bruno's undelivered order owes nothing; his collection leaves him a credit.
  EXPECT_EQ(customer_debt("bruno", entregas, cobros), -100);
  // An unknown customer owes 0 and is no error.
  EXPECT_EQ(customer_debt("nadie", entregas, cobros), 0);
}

TEST_F(DebtTest, AllDebtsInOnePassAndCreditsOffsetNothing) {
  const CustomerDebts debts = customer_debts(entregas, cobros);
  EXPECT_EQ(debts.size(), 2u);
  EXPECT_EQ(debts.at("ana"), 300);
  EXPECT_EQ(debts.at("bruno"), -100);
  // Only positive balances add up: 300, not 300 − 100 = 200.
  EXPECT_EQ(total_owed(debts), 300);
}

// The payment mode matters only once the debt is above zero; at zero or in credit both modes read
// as up to date.
TEST_F(DebtTest, StateByDebtAndPaymentMode) {
  const store::Row on_account =
      testing::row(R"({"id":"c","nombre":"C","modalidad":"cuenta_corriente"})");
  const struct {
    const store::Row* cliente;
    std::int64_t debt;
    std::string_view codigo;
    std::string_view texto;
  } cases[] = {
      {&ana, 0, "al_dia", "Al día"},
      {&ana, -100, "al_dia", "Al día"},
      {&ana, 1, "debe_diferencia", "Debe una diferencia"},
      {&on_account, 1, "cuenta_corriente", "Cuenta corriente"},
      {&on_account, 0, "al_dia", "Al día"},
  };
  for (const auto& c : cases) {
    const CustomerState state = customer_state(*c.cliente, c.debt);
    EXPECT_EQ(state.codigo, c.codigo);
    EXPECT_EQ(state.texto, c.texto);
  }
}

TEST_F(DebtTest, DetailAppliesCollectionsToTheOldestDeliveriesFirst) {
  // The 1200 first closes e1's 1000, which drops out of the list. The other 200 goes to e2 and
  // leaves 500 − 200 = 300.
  const std::vector<OpenDelivery> open = debt_detail(ana, entregas, cobros, "2025-03-20");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].id, "e2");
  EXPECT_EQ(open[0].fecha, "2025-03-05");
  EXPECT_EQ(open[0].descripcion, "Queso");
  EXPECT_EQ(open[0].original, 800);
  EXPECT_EQ(open[0].saldo, 300);
  // Counts the 300 paid on delivery plus the 200 from the collection, so original less pagado
  // equals saldo.
  EXPECT_EQ(open[0].pagado, 300 + 200);
  // Ana pays on delivery, so there is no due day and nothing can be overdue.
  EXPECT_EQ(open[0].vencimiento, "");
  EXPECT_EQ(open[0].atraso, 0);
}

TEST_F(DebtTest, DetailOfACustomerOnAccountShowsDueDayAndDaysOverdue) {
  const struct {
    // Raw JSON pasted into the row, which is how a quoted number and null get in. Whole numbers
    // from 0 to 365 give a due day; 366, 7.5, text and null give none. A due day still ahead
    // counts as 0 days overdue, not a negative number.
    std::string_view plazo;
    std::string_view vencimiento;
    std::int64_t atraso;
  } cases[] = {
      {"30", "2025-03-31", 10},  // e1 of 2025-03-01 due 30 days later, seen on 2025-04-10
      {"0", "2025-03-01", 40},  {"365", "2026-03-01", 0}, {"366", "", 0},
      {"7.5", "", 0},           {"\"30\"", "", 0},        {"null", "", 0},
  };
  for (const auto& c : cases) {
    const store::Row cliente = testing::row(
        R"({"id":"ana","modalidad":"cuenta_corriente","plazo_dias":)" + std::string(c.plazo) + "}");
    // No collections are passed, so both of Ana's deliveries stay open and the older e1 comes
    // first.
    const auto open = debt_detail(cliente, entregas, {}, "2025-04-10");
    ASSERT_EQ(open.size(), 2u) << c.plazo;
    EXPECT_EQ(open[0].id, "e1");
    EXPECT_EQ(open[0].vencimiento, c.vencimiento) << c.plazo;
    EXPECT_EQ(open[0].atraso, c.atraso) << c.plazo;
  }
}

}  // namespace
}  // namespace quelvo::domain
