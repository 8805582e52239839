/*
 * Checks the saving of payments and withdrawals against the numbered accounts, using the store
 * file and administrator of MoneyActionsTest. Refused input must give its exact message and leave
 * every row of the file as it was. Accepted input is read back from the file with SQLite, so the
 * tests see what was persisted and not what the store holds in memory.
 */
#include "shell/actions/movement_actions.h"

#include <gtest/gtest.h>

#include "money_fixture.h"

namespace quelvo::test {
namespace {

using MovementActionsTest = MoneyActionsTest;

TEST_F(MovementActionsTest, RefusalsAnswerInOrderAndWriteNothing) {
  // Some rows break several rules to fix which answer wins. The first has no date, account 9, type
  // `x` and amount 0, and the date is reported; `Pago` with amount 0 is reported for its type,
  // which is case-sensitive. Account 2.5, account "2" as text and amount 99.9 fail because whole
  // numbers are required.
  const struct {
    std::string_view arguments;
    std::string_view message;
  } cases[] = {
      {R"({"cuenta":9,"tipo":"x","monto":0})", "Falta la fecha."},
      {R"({"fecha":"2026-03-10","cuenta":"2","tipo":"pago","monto":1000})",
       "Seleccione una cuenta."},
      {R"({"fecha":"2026-03-10","cuenta":5,"tipo":"pago","monto":1000})", "Seleccione una cuenta."},
      {R"({"fecha":"2026-03-10","cuenta":2.5,"tipo":"pago","monto":1000})",
       "Seleccione una cuenta."},
      {R"({"fecha":"2026-03-10","tipo":"pago","monto":1000})", "Seleccione una cuenta."},
      {R"({"fecha":"2026-03-10","cuenta":2,"tipo":"Pago","monto":0})",
       "Seleccione si es un pago o un retiro."},
      {R"({"fecha":"2026-03-10","cuenta":2,"tipo":"pago","monto":99.9})",
       "El monto tiene que ser mayor a cero."},
      {R"({"fecha":"2026-03-10","cuenta":1,"tipo":"pago","monto":1000})",
       "La mercadería se anota como compra, en su propia cuenta."},
      {R"({"fecha":"2026-03-10","cuenta":2,"tipo":"retiro","monto":1000})",
       "De Gastos solo salen pagos."},
      {R"({"fecha":"2026-03-10","cuenta":3,"tipo":"pago","monto":1000})",
       "De esta cuenta solo se retira."},
      {R"({"fecha":"2026-03-10","cuenta":4,"tipo":"pago","monto":1000})",
       "De esta cuenta solo se retira."},
  };
  // The snapshot already holds the rows written by the fixture, so it is compared whole instead of
  // expecting an empty file.
  const auto before = filas();
  for (const auto& c : cases)
    EXPECT_EQ(shell::guardar_movimiento(*app.store, args(c.arguments)).error, c.message)
        << c.arguments;
  // The arguments below are valid, which leaves the role as the reason for refusal.
  app.store->sign_in({"compras", "u2", "Carlos", {}});
  EXPECT_EQ(shell::guardar_movimiento(
                *app.store, args(R"({"fecha":"2026-03-10","cuenta":2,"tipo":"pago","monto":1000})"))
                .error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(filas(), before);
}

// Balances may go below 0: nothing checks that the account holds the money.
TEST_F(MovementActionsTest, AMovementIsStoredWithWhoRecordedIt) {
  const shell::ActionResult result = shell::guardar_movimiento(
      *app.store, args(R"({"fecha":"2026-03-10","cuenta":4,"tipo":"retiro","monto":250000,)"
                       R"("detalle":"  Retiro socio "})"));
  ASSERT_TRUE(result.ok) << result.error;
  // Compared as text, so field order counts as well as the values. `registrado_por` holds the
  // role, not the name Ana, and the detail is stored trimmed.
  EXPECT_EQ(json::serialize(stored("movimientos")[0]),
            R"({"id":")" + std::string(result.extra.at("movimientoId").as_string()) +
                R"(","fecha":"2026-03-10","cuenta":4,"tipo":"retiro","monto":250000,)"
                R"("detalle":"Retiro socio","registrado_por":"administrador","updated_at":")" +
                now_stamp() + R"(","sync_state":"insert"})");
  // Leaving out `detalle` is accepted.
  EXPECT_TRUE(
      shell::guardar_movimiento(
          *app.store, args(R"({"fecha":"2026-03-10","cuenta":2,"tipo":"pago","monto":1000})"))
          .ok);
}

TEST_F(MovementActionsTest, ASecondSaveWhileOneIsRunningIsRefused) {
  const json::object pago = args(R"({"fecha":"2026-03-10","cuenta":2,"tipo":"pago","monto":1})");
  {
    // The lock lasts as long as `running`; the closing brace releases it, and the same arguments
    // are then accepted.
    const auto running = app.store->take_save_lock(shell::SaveKind::movimiento);
    EXPECT_EQ(shell::guardar_movimiento(*app.store, pago).error,
              "Aguarde un momento. Se está guardando.");
  }
  EXPECT_TRUE(shell::guardar_movimiento(*app.store, pago).ok);
}

}  // namespace
}  // namespace quelvo::test
