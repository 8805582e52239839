/*
 * Drives guardar_cobro on the fixture's store and reads the outcome back from the tables: the
 * refusals, the stored collection with its split over four accounts, the debt it leaves and the
 * lock against a second save. guardar_entrega supplies the debt to collect and shows that another
 * kind of save is not held up by that lock.
 */
#include "shell/actions/collection_actions.h"

#include <gtest/gtest.h>

#include "domain/money/customer_debt.h"
#include "money_fixture.h"
#include "shell/actions/delivery_actions.h"

namespace quelvo::test {
namespace {

using CollectionActionsTest = MoneyActionsTest;

// Rows with several mistakes fix the order: customer given, customer found, date, amount. The
// third row has an unknown customer, no date and a zero amount, and hears about the customer. An
// amount has to be a whole JSON number above zero, so 100.25 and the text "1000" get the same
// answer as zero.
TEST_F(CollectionActionsTest, RefusalsAnswerInOrderAndWriteNothing) {
  const struct {
    std::string_view arguments;
    std::string_view message;
  } cases[] = {
      {R"({"fecha":"2026-03-10","monto":1000})", "Seleccione un cliente."},
      {R"({"clienteId":7,"fecha":"2026-03-10","monto":1000})", "Seleccione un cliente."},
      {R"({"clienteId":"c9","monto":0})", "No se encontró el cliente."},
      {R"({"clienteId":"c1","monto":0})", "Falta la fecha."},
      {R"({"clienteId":"c1","fecha":"2026-03-10","monto":0})",
       "El monto tiene que ser mayor a cero."},
      {R"({"clienteId":"c1","fecha":"2026-03-10","monto":-500})",
       "El monto tiene que ser mayor a cero."},
      {R"({"clienteId":"c1","fecha":"2026-03-10","monto":100.25})",
       "El monto tiene que ser mayor a cero."},
      {R"({"clienteId":"c1","fecha":"2026-03-10","monto":"1000"})",
       "El monto tiene que ser mayor a cero."},
      {R"({"clienteId":"c1","fecha":"2026-03-10"})", "El monto tiene que ser mayor a cero."},
  };
  // Taken before the first refusal and compared after the last, so a write by any of them would
  // show.
  const auto before = filas();
  for (const auto& c : cases)
    EXPECT_EQ(shell::guardar_cobro(*app.store, args(c.arguments)).error, c.message) << c.arguments;
  // Replaces the signed-in user, so it has to follow the rows above, which need one who may
  // collect. The arguments below are valid, leaving the role as the only reason to refuse.
  app.store->sign_in({"compras", "u2", "Carlos", {}});
  EXPECT_EQ(shell::guardar_cobro(*app.store,
                                 args(R"({"clienteId":"c1","fecha":"2026-03-10","monto":1000})"))
                .error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(filas(), before);
}

// Paying more than the debt is allowed and leaves the customer with a credit.
TEST_F(CollectionActionsTest, ACollectionIsSplitAndMayExceedTheDebt) {
  // A delivery with nothing paid gives the customer a debt of 100000 to collect against.
  ASSERT_TRUE(
      shell::guardar_entrega(*app.store,
                             args(R"({"fecha":"2026-03-09","clienteId":"c1","descripcion":"Yerba",)"
                                  R"("montoTotal":100000,"estado":"no_abono","montoCobrado":0})"))
          .ok);
  const shell::ActionResult result = shell::guardar_cobro(
      *app.store,
      args(
          R"({"clienteId":"c1","fecha":"2026-03-10","monto":120001,"detalle":"  Transferencia "})"));
  ASSERT_TRUE(result.ok) << result.error;
  // The id is made during the save, so the expected row and the search for its splits take it from
  // the answer.
  const std::string id(result.extra.at("cobroId").as_string());
  EXPECT_EQ(result.extra.at("clienteId"), "c1");
  ASSERT_EQ(stored("cobros").size(), 1u);
  EXPECT_EQ(json::serialize(stored("cobros")[0]),
            R"({"id":")" + id +
                R"(","fecha":"2026-03-10","cliente_id":"c1","monto":120001,)"
                R"("detalle":"Transferencia","updated_at":")" +
                now_stamp() + R"(","sync_state":"insert"})");
  const auto splits = splits_of(id);
  // 120001 does not divide by four: each account gets 30000 and the peso left over goes to the
  // first, so the shares add up to the amount exactly.
  EXPECT_EQ(shares(splits), (std::vector<std::int64_t>{30001, 30000, 30000, 30000}));
  for (const json::object& row : splits) EXPECT_EQ(row.at("origen_tipo"), "cobro");

  auto entregas = app.tables->table("entregas");
  auto cobros = app.tables->table("cobros");
  const std::int64_t debt = domain::customer_debt("c1", entregas, cobros);
  // 100000 delivered less 120001 collected. The debt goes below zero instead of stopping there,
  // and the customer still reads as up to date.
  EXPECT_EQ(debt, -20001);
  EXPECT_EQ(domain::customer_state(*app.tables->table("clientes").get("c1"), debt).texto, "Al día");
}

TEST_F(CollectionActionsTest, ASecondSaveWhileOneIsRunningIsRefused) {
  const json::object cobro = args(R"({"clienteId":"c1","fecha":"2026-03-10","monto":1000})");
  {
    // Stands in for a save in progress. The lock is held until the closing brace of this block, so
    // the calls inside it meet a taken lock.
    const auto running = app.store->take_save_lock(shell::SaveKind::cobro);
    EXPECT_EQ(shell::guardar_cobro(*app.store, cobro).error,
              "Aguarde un momento. Se está guardando.");
    EXPECT_TRUE(shell::guardar_entrega(
                    *app.store, args(R"({"fecha":"2026-03-09","clienteId":"c1","descripcion":"Y",)"
                                     R"("montoTotal":1,"estado":"pagado","montoCobrado":1})"))
                    .ok)
        << "each kind of save has its own lock";
  }
  // The very same arguments pass once the lock is released, so the refusal above was due to the
  // lock alone.
  EXPECT_TRUE(shell::guardar_cobro(*app.store, cobro).ok);
}

}  // namespace
}  // namespace quelvo::test
