// /config/base: the database password (2468 in the test build), kept per window until sign-out,
// the three tabs, edits in place and deletions that wait for their confirmation.
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// Holds one customer with a delivery and a collection, their shares in the accounts, a purchase
// and a payment. The amounts are in cents and small enough to work out each expected balance by
// hand.
class DatabaseScreen : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    seed(
        "clientes",
        R"({"id":"c1","nombre":"Zapata","telefono":"4111","cuit":"20123456786","modalidad":"cuenta_corriente"})");
    seed("clientes", R"({"id":"c2","nombre":"Álvarez"})");
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-05","descripcion":"Yerba","monto_total":40000,"monto_cobrado":40000,"estado":"pagado"})");
    seed(
        "cobros",
        R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-06","monto":20000,"detalle":"efectivo"})");
    // Both incomes are split evenly over accounts 1 to 4: the delivery's 40000 gives 10000 to each
    // and the collection's 20000 gives 5000. With the purchase of 3000 taken off, account 1 stands
    // at 12000.
    for (int cuenta = 1; cuenta <= 4; ++cuenta) {
      const std::string n = std::to_string(cuenta);
      seed("repartos", R"({"id":"re)" + n +
                           R"(","origen_tipo":"entrega","origen_id":"e1","cuenta":)" + n +
                           R"(,"monto":10000})");
      seed("repartos", R"({"id":"rk)" + n +
                           R"(","origen_tipo":"cobro","origen_id":"k1","cuenta":)" + n +
                           R"(,"monto":5000})");
    }
    seed("compras",
         R"({"id":"b1","fecha":"2026-02-01","monto":3000,"detalle":"Harina","cuenta":1})");
    seed(
        "movimientos",
        R"({"id":"m1","fecha":"2026-02-02","monto":500,"detalle":"Nafta","tipo":"pago","cuenta":2})");
  }
  std::string page() { return app.render("/config/base"); }
  // The round is part of the name of the posted field, so the attempt after a wrong password goes
  // out as clave-1. A test that gets in at the first attempt can leave both defaults.
  void unlock(std::string code = "2468", int round = 0) {
    press("/config/base", {{"_evento", "base.ingresar"}, {"clave-" + std::to_string(round), code}});
  }
};

TEST_F(DatabaseScreen, ThePasswordOpensTheWindowUntilSignOut) {
  EXPECT_TRUE(shows(page(), "Ingrese la contraseña para ver y modificar los datos registrados."));
  // A tab event sent while the page is locked must have no effect. After the right password the
  // customer list is expected, not the payments asked for here.
  press("/config/base", {{"_evento", "base.pestana"}, {"_valor", "pagos"}});
  EXPECT_FALSE(shows(page(), "Cobro de cliente")) << "nothing opens without the password";
  unlock("1111");
  EXPECT_TRUE(shows(page(), "La contraseña no es correcta."));
  unlock("2468", 1);
  std::string html = page();
  EXPECT_TRUE(shows(html, ">Zapata<"));
  // Zapata is stored first, and a plain byte comparison would put the accented Á after Z, so
  // neither store order nor byte order passes this check.
  EXPECT_LT(html.find(">Álvarez<"), html.find(">Zapata<")) << "customers by name";
  EXPECT_TRUE(shows(html, "Cuenta corriente · 4111 · 20123456786"));

  app.render("/config");
  EXPECT_TRUE(shows(page(), ">Zapata<")) << "the window keeps it while signed in";
  app.event("/config", {{"_evento", "marco.salir"}});
  ASSERT_TRUE(shell::login(*app.store, "Ana", "1234").ok);
  EXPECT_TRUE(shows(page(), "Ingrese la contraseña")) << "asked again after signing in again";
}

TEST_F(DatabaseScreen, PaymentsAndAccountsTabs) {
  unlock();
  press("/config/base", {{"_evento", "base.pestana"}, {"_valor", "pagos"}});
  std::string html = page();
  EXPECT_TRUE(shows(html, "Cobro de cliente · 06/03/2026 · efectivo"));
  EXPECT_TRUE(shows(html, "Pago de cuenta · 02/02/2026 · Nafta"));
  // The collection is of 6 March and the payment of 2 February, so the newer one comes first.
  EXPECT_LT(html.find("Cobro de cliente"), html.find("Pago de cuenta"));
  press("/config/base", {{"_evento", "base.pestana"}, {"_valor", "cuentas"}});
  html = page();
  EXPECT_TRUE(shows(html, "Compra · 01/02/2026"));
  EXPECT_TRUE(shows(html, "Pago · 02/02/2026"));
  // Accounts 3 and 4 received shares but have no purchase or payment, so income alone does not
  // count as a movement here.
  EXPECT_TRUE(shows(html, "Sin movimientos registrados."));
  EXPECT_TRUE(shows(html, "$ 120,00")) << "Mercadería: 100 + 50 collected, 30 spent";
}

TEST_F(DatabaseScreen, EditsInPlaceAndAnUnreadableAmountLeavesTheFormOpen) {
  unlock();
  press("/config/base", {{"_evento", "base.pestana"}, {"_valor", "pagos"}});
  press("/config/base", {{"_evento", "base.editar"}, {"_valor", "1|k1"}});
  std::string html = page();
  EXPECT_TRUE(shows(html, R"(value="200,00")"));
  // An amount in words cannot be read as a number. The form must stay open without an error
  // notice, and the next save posts the same field names.
  press("/config/base", {{"_evento", "base.guardar"}, {"monto-1", "doscientos"}});
  html = page();
  EXPECT_TRUE(shows(html, "Guardar cambios"));
  EXPECT_FALSE(shows(html, "aviso-error"));
  press("/config/base",
        {{"_evento", "base.guardar"}, {"monto-1", "300"}, {"fecha-1", "2026-03-07"}});
  html = page();
  EXPECT_TRUE(shows(html, "Pago actualizado. El reparto en las cuentas se volvió a calcular."));
  EXPECT_FALSE(shows(html, "Guardar cambios"));
  // The typed 300 is in pesos and the store holds cents, hence 30000.
  EXPECT_EQ(app.store->tables()["cobros"].get("k1")->to_object().at("monto"), 30000);

  press("/config/base", {{"_evento", "base.editar"}, {"_valor", "2|m1"}});
  press("/config/base", {{"_evento", "base.guardar"}, {"monto-2", "0"}});
  EXPECT_TRUE(shows(page(), "Guardar cambios")) << "a payment of zero saves nothing";
  press("/config/base", {{"_evento", "base.cancelar"}});
  EXPECT_FALSE(shows(page(), "Guardar cambios"));
}

TEST_F(DatabaseScreen, DeletingACustomerWaitsForItsConfirmationAndTakesItsRecords) {
  unlock();
  // This event only asks the question; the record must still be in the store until
  // base.confirmar_borrado arrives.
  press("/config/base", {{"_evento", "base.eliminar"}, {"_valor", "0|c1"}});
  std::string html = page();
  EXPECT_TRUE(shows(html,
                    "Se elimina a Zapata y también sus entregas, cobros y presupuestos. "
                    "Esta acción no se puede deshacer."));
  EXPECT_NE(app.store->tables()["clientes"].get("c1"), nullptr);
  press("/config/base", {{"_evento", "base.no_borrar"}});
  EXPECT_FALSE(shows(page(), "Esta acción no se puede deshacer."));
  // The refusal dropped the pending deletion, so it has to be asked for again before it can be
  // confirmed.
  press("/config/base", {{"_evento", "base.eliminar"}, {"_valor", "0|c1"}});
  press("/config/base", {{"_evento", "base.confirmar_borrado"}});
  html = page();
  EXPECT_TRUE(shows(html, "Dato eliminado."));
  EXPECT_FALSE(shows(html, ">Zapata<"));
  // The first entry spells out std::pair because the element type of the list is deduced from it;
  // the bare braces after it convert to that type.
  for (auto [table, id] :
       {std::pair{"clientes", "c1"}, {"entregas", "e1"}, {"cobros", "k1"}, {"repartos", "re1"}})
    EXPECT_EQ(app.store->tables()[table].get(id), nullptr) << id;
  // Account 1 had 10000 from the delivery and 5000 from the collection. Had the collection's share
  // stayed behind, the balance would be 2000 instead of -3000.
  EXPECT_EQ(app.store->balances().balance(1), -3000) << "only the purchase is left on Mercadería";
}

}  // namespace
}  // namespace quelvo::test
