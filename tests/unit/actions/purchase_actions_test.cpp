/*
 * Checks guardar_compra and pagar_compra against real tables: what they refuse, what row they
 * store and how the merchandise account moves. Each purchase is saved through the store, then its
 * row is read back from compras, and the balance is worked out again from the tables. An unpaid
 * purchase is stored without touching the balance until pagar_compra marks it paid. The cases
 * share the fixture's clock and signed-in user, so a test that changes the user does so at its
 * end.
 */
#include "shell/actions/purchase_actions.h"

#include <gtest/gtest.h>

#include "domain/money/account_balance.h"
#include "money_fixture.h"

namespace quelvo::test {
namespace {

class PurchaseActionsTest : public MoneyActionsTest {
 protected:
  // Adds account 1 up from the three tables on each call, so the tests see what the rows say and
  // not a figure kept in the store.
  std::int64_t merchandise_balance() {
    return domain::account_balance(1, app.tables->table("repartos"),
                                   app.tables->table("movimientos"), app.tables->table("compras"));
  }
  // Saves a purchase that should be accepted and returns its id. It uses EXPECT because ASSERT
  // cannot be used in a function that returns a value; after a failure the caller gets an empty id
  // and goes on.
  std::string record(std::string_view arguments) {
    const shell::ActionResult result = shell::guardar_compra(*app.store, args(arguments));
    EXPECT_TRUE(result.ok) << arguments << " " << result.error;
    return result.ok ? std::string(result.extra.at("compraId").as_string()) : "";
  }
};

TEST_F(PurchaseActionsTest, RefusalsAnswerInOrderAndWriteNothing) {
  // Each case mends the fault the one before was refused for, which pins the order date, detail,
  // amount, account. The first has all four wrong and is answered for the date alone. Types count
  // too: 0.5 and the text "121000" are no amounts, and the text "1" is no account.
  const struct {
    std::string_view arguments;
    std::string_view message;
  } cases[] = {
      {R"({"detalle":"","monto":0,"cuenta":2})", "Falta la fecha."},
      {R"({"fecha":"2026-03-10","detalle":"  ","monto":0,"cuenta":2})",
       "Falta el detalle de la compra."},
      {R"({"fecha":"2026-03-10","detalle":"Yerba","monto":0.5,"cuenta":2})",
       "El monto tiene que ser mayor a cero."},
      {R"({"fecha":"2026-03-10","detalle":"Yerba","monto":"121000","cuenta":1})",
       "El monto tiene que ser mayor a cero."},
      {R"({"fecha":"2026-03-10","detalle":"Yerba","monto":121000,"cuenta":2})",
       "La mercadería se debita únicamente de su cuenta."},
      {R"({"fecha":"2026-03-10","detalle":"Yerba","monto":121000,"cuenta":"1"})",
       "La mercadería se debita únicamente de su cuenta."},
      {R"({"fecha":"2026-03-10","detalle":"Yerba","monto":121000})",
       "La mercadería se debita únicamente de su cuenta."},
  };
  const auto before = filas();
  for (const auto& c : cases)
    EXPECT_EQ(shell::guardar_compra(*app.store, args(c.arguments)).error, c.message) << c.arguments;
  // The purchase sent here is valid, so the user's role is the only reason left to refuse it.
  app.store->sign_in({"ventas", "u2", "Vera", {}});
  EXPECT_EQ(shell::guardar_compra(*app.store, args(R"({"fecha":"2026-03-10","detalle":"Yerba",)"
                                                   R"("monto":121000,"cuenta":1})"))
                .error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(filas(), before);
}

TEST_F(PurchaseActionsTest, APurchaseIsStoredWithItsVatAndStrictFlags) {
  // Only a literal true turns conIva on, and only a literal false leaves a purchase unpaid: "si"
  // gives con_iva false, and 0 gives pagada true. Without VAT the miles and neto sent are ignored
  // and neto becomes the full 121000. With VAT and no miles, 2100 is stored. In both VAT cases
  // neto and iva add up to the amount: 100000 + 21000 and 109502 + 11498.
  const struct {
    std::string_view arguments;
    std::string_view fields;  // what is stored between the id and the markers
  } cases[] = {
      {R"({"fecha":"2026-03-10","detalle":" Yerba ","monto":121000,"cuenta":1,"conIva":true,)"
       R"("neto":100000,"iva":21000,"proveedorId":12,"proveedorNombre":" Molinos "})",
       R"("fecha":"2026-03-10","detalle":"Yerba","monto":121000,"cuenta":1,"pagada":true,)"
       R"("con_iva":true,"miles":2100,"neto":100000,"iva":21000,"proveedor_id":"12",)"
       R"("proveedor_nombre":"Molinos")"},
      {R"({"fecha":"2026-03-10","detalle":"Aceite","monto":121000,"cuenta":1,"pagada":false,)"
       R"("conIva":"si","miles":1050,"neto":1.5})",
       R"("fecha":"2026-03-10","detalle":"Aceite","monto":121000,"cuenta":1,"pagada":false,)"
       R"("con_iva":false,"miles":0,"neto":121000,"iva":0,"proveedor_id":"",)"
       R"("proveedor_nombre":"")"},
      {R"({"fecha":"2026-03-10","detalle":"Arroz","monto":121000,"cuenta":1,"pagada":0,)"
       R"("conIva":true,"miles":1050,"neto":109502,"iva":11498})",
       R"("fecha":"2026-03-10","detalle":"Arroz","monto":121000,"cuenta":1,"pagada":true,)"
       R"("con_iva":true,"miles":1050,"neto":109502,"iva":11498,"proveedor_id":"",)"
       R"("proveedor_nombre":"")"},
  };
  for (const auto& c : cases) {
    const std::string id = record(c.arguments);
    // Comparing the serialized text fixes the order of the fields as well as their values and
    // types, such as proveedor_id stored as "12" from the number 12.
    EXPECT_EQ(json::serialize(stored("compras").back()),
              R"({"id":")" + id + R"(",)" + std::string(c.fields) + R"(,"updated_at":")" +
                  now_stamp() + R"(","sync_state":"insert"})")
        << c.arguments;
  }
}

// An unpaid purchase weighs on the merchandise account only once it is paid, and only once.
TEST_F(PurchaseActionsTest, PayingAPurchaseOnceMovesTheBalance) {
  const std::string id = record(R"({"fecha":"2026-03-01","detalle":"Yerba","monto":50000,)"
                                R"("cuenta":1,"pagada":false})");
  // A new purchase is stored as insert. Marking it synced by hand is what lets the test see the
  // payment turn it into update.
  app.tables->table("compras").put([&] {
    json::object synced = app.tables->table("compras").get(id)->to_object();
    synced["sync_state"] = "synced";
    return synced;
  }());
  EXPECT_EQ(merchandise_balance(), 0);
  EXPECT_EQ(shell::pagar_compra(*app.store, "no-existe").error, "No se encontró la compra.");
  // The payment falls a day after the save, so updated_at has to move while fecha stays.
  app.now += std::chrono::hours(24);
  ASSERT_TRUE(shell::pagar_compra(*app.store, id).ok);
  EXPECT_EQ(merchandise_balance(), -50000);
  const json::object paid = stored("compras").back();
  EXPECT_EQ(paid.at("pagada"), true);
  EXPECT_EQ(paid.at("fecha"), "2026-03-01") << "paying keeps the purchase's day";
  EXPECT_EQ(paid.at("sync_state"), "update");
  EXPECT_EQ(paid.at("updated_at"), now_stamp().c_str());
  const auto before = filas();
  EXPECT_EQ(shell::pagar_compra(*app.store, id).error, "Esa compra ya está pagada.");
  // pagada is left out here, which means paid at once, so there is nothing left to pay.
  const std::string paid_at_once = record(R"({"fecha":"2026-03-02","detalle":"Sal","monto":100,)"
                                          R"("cuenta":1})");
  EXPECT_EQ(shell::pagar_compra(*app.store, paid_at_once).error, "Esa compra ya está pagada.");
  // 50000 from the first purchase and 100 from the second; the refused payments add nothing.
  EXPECT_EQ(merchandise_balance(), -50100);
  app.store->sign_in({"ventas", "u2", "Vera", {}});
  EXPECT_EQ(shell::pagar_compra(*app.store, id).error, "Esta acción no corresponde a su usuario.");
}

TEST_F(PurchaseActionsTest, ASecondSaveWhileOneIsRunningIsRefused) {
  const json::object compra =
      args(R"({"fecha":"2026-03-10","detalle":"Yerba","monto":1000,"cuenta":1})");
  {
    // The lock is held until the block closes, standing in for a save still under way. The same
    // purchase is accepted right after, so the refusal left nothing behind that blocks it.
    const auto running = app.store->take_save_lock(shell::SaveKind::compra);
    EXPECT_EQ(shell::guardar_compra(*app.store, compra).error,
              "Aguarde un momento. Se está guardando.");
  }
  EXPECT_TRUE(shell::guardar_compra(*app.store, compra).ok);
}

}  // namespace
}  // namespace quelvo::test
