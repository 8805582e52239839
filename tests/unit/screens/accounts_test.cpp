// /cuentas, /tesoreria and /reporte on 10/03/2026: the four accounts, payments and withdrawals
// drawn from them as their purposes admit, and the finance report of a period.
#include "access/signed_in_user.h"
#include "office_screen_fixture.h"
#include "screens/accounts/movement_values.h"

namespace quelvo::test {
namespace {

// Signs in a role and seeds split rows for the account screens. Amounts are whole cents
// throughout, so 100000 appears as $ 1.000,00.
class Accounts : public OfficeScreenTest {
 protected:
  void sign_in_as(std::string_view rol) {
    app.store->sign_in({std::string(rol), "u1", "Beto", {}});
  }
  // Adds a share of a delivery to an account, which is what gives that account a balance. The ids
  // are pasted into the JSON as they are, so they must not contain quotes or backslashes.
  void split(std::string_view id, std::string_view origen, int cuenta, int monto) {
    seed("repartos", std::string(R"({"id":")") + std::string(id) + R"(","origen_id":")" +
                         std::string(origen) + R"(","origen_tipo":"entrega","cuenta":)" +
                         std::to_string(cuenta) + R"(,"monto":)" + std::to_string(monto) + "}");
  }
};

// Accounts run from 1 to 4, so 0 and 5 are the nearest wrong values. Only pago and retiro pass as
// types; an empty type or a compra is refused. An amount that could not be read arrives as nullopt
// and gets the same answer as zero or less, while a single cent is enough.
TEST(MovementValues, ReviewAsksInOrder) {
  const struct {
    int cuenta;
    std::string_view tipo;
    std::optional<std::int64_t> amount;
    std::string_view refusal;
  } cases[] = {
      {0, "pago", 100, "Seleccione una cuenta."},
      {5, "pago", 100, "Seleccione una cuenta."},
      {1, "", 100, "Esta cuenta no admite movimientos desde esta pantalla."},
      {1, "compra", 100, "Esta cuenta no admite movimientos desde esta pantalla."},
      {2, "pago", std::nullopt, "El monto tiene que ser mayor a cero."},
      {2, "pago", 0, "El monto tiene que ser mayor a cero."},
      {3, "retiro", -1, "El monto tiene que ser mayor a cero."},
      {3, "retiro", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screens::review_movement(c.cuenta, c.tipo, c.amount), c.refusal)
        << c.cuenta << " " << c.tipo;
}

// Both finance roles record movements; merchandise leaves only through purchases, whatever the
// number of its account.
TEST_F(Accounts, EachAccountOffersWhatItsPurposeAdmits) {
  // Account 1 gets the expenses purpose and account 2 the merchandise one, the reverse of the
  // defaults. A screen that went by account number would offer the purchase button on the wrong
  // card.
  seed(
      "config",
      R"({"id":1,"nombre_1":"Caja chica","proposito_1":"gastos","proposito_2":"mercaderia","proposito_3":"reparto","proposito_4":"ganancia","porcentaje_1":12.5,"porcentaje_2":37.5,"porcentaje_3":25,"porcentaje_4":25})");
  for (std::string_view rol : {"financiera", "tesoreria"}) {
    sign_in_as(rol);
    const std::string html = app.render("/cuentas");
    for (std::string_view shown :
         {"<h1>Contabilidad</h1>", "Cada cuenta tiene un uso definido.",
          "<h2>Caja chica</h2><p class=\"monto-grande\">$ 0,00</p><p class=\"nota\">12,5% del "
          "cobro</p>",
          "37,5% del cobro", R"(data-ruta="/compras">Registrar compra</button>)",
          "Registrar un pago", "Retirar de reparto", "Retirar ganancia",
          "Aún no hay pagos ni retiros."})
      EXPECT_TRUE(shows(html, shown)) << rol << ": " << shown;
  }
  EXPECT_TRUE(shows(app.render("/tesoreria"), "<h1>Tesorería</h1>"));
  // Opening account 1 must lead to the payment form, since its purpose is now gastos.
  press("/cuentas", {{"_evento", "cuentas.abrir"}, {"_valor", "1"}});
  const std::string form = app.render("/cuentas");
  EXPECT_TRUE(shows(form, "Se utiliza para pagos operativos, como combustible o insumos."));
  EXPECT_TRUE(shows(form, "Opcional. Por ejemplo: nafta."));
  // The last sign-in was as tesoreria under the name Beto, yet the form names Financiera: the
  // label shown is neither the user's name nor the role as written.
  EXPECT_TRUE(shows(form, "Registrado por: Financiera"));
}

// A payment from Gastos larger than the balance is saved, and the balance shows in red.
TEST_F(Accounts, PaymentFromExpensesReviewedAndSaved) {
  split("r1", "e1", 2, 100000);
  app.render("/tesoreria");
  press("/tesoreria", {{"_evento", "cuentas.abrir"}, {"_valor", "2"}});
  // Sends the amount while it is being typed; the screen answers with the value it understood, so
  // 1500,5 reads as $ 1.500,50 before any review.
  press("/tesoreria", {{"_evento", "cuentas.escribir"}, {"monto", "1500,5"}});
  EXPECT_TRUE(shows(app.render("/tesoreria"), "Equivale a $ 1.500,50"));
  // The detail has spaces around it and angle brackets inside, to show that it is trimmed and then
  // escaped on the page.
  press("/tesoreria", {{"_evento", "cuentas.revisar"},
                       {"fecha", "2026-03-09"},
                       {"monto", "1500,5"},
                       {"detalle", " Nafta <súper> "}});
  const std::string confirmation = app.render("/tesoreria");
  for (std::string_view shown :
       {"<dt>Cuenta</dt><dd>Gastos</dd>", "<dt>Tipo</dt><dd>Pago</dd>",
        "<dt>Monto</dt><dd>$ 1.500,50</dd>", "<dt>Fecha</dt><dd>09/03/2026</dd>",
        "<dt>Registrado por</dt><dd>Administrador</dd>",
        "<dt>Detalle</dt><dd>Nafta &lt;súper&gt;</dd>",
        "Este movimiento baja el saldo y no se puede modificar."})
    EXPECT_TRUE(shows(confirmation, shown)) << shown;
  press("/tesoreria", {{"_evento", "cuentas.confirmar"}});
  // Pressing confirm a second time must not store a second movement.
  press("/tesoreria", {{"_evento", "cuentas.confirmar"}});
  EXPECT_EQ(app.tables->table("movimientos").count(), 1u);
  const std::string list = app.render("/tesoreria");
  EXPECT_TRUE(shows(list, "Movimiento guardado."));
  // The account received 100000 and pays 150050, which leaves -50050, shown as -$ 500,50.
  EXPECT_TRUE(shows(list, R"(<p class="monto-grande negativo">-$ 500,50</p>)"));
  EXPECT_TRUE(shows(
      list,
      "<span>Pago</span><small>09/03/2026 · Gastos · Administrador · Nafta &lt;súper&gt;</small>"));
}

TEST_F(Accounts, RefusalsKeepTheTypedValuesAndStoreNothing) {
  app.render("/cuentas");
  press("/cuentas", {{"_evento", "cuentas.abrir"}, {"_valor", "4"}});
  // Nothing typed, a word, zero and a negative number all meet the same refusal, and the hint
  // checked below shows that the form stays open.
  for (std::string_view amount : {"", "diez", "0", "-20"}) {
    press(
        "/cuentas",
        {{"_evento", "cuentas.revisar"}, {"fecha", "2026-03-10"}, {"monto", std::string(amount)}});
    const std::string html = app.render("/cuentas");
    EXPECT_TRUE(shows(html, "El monto tiene que ser mayor a cero.")) << amount;
    EXPECT_TRUE(shows(html, "Opcional. Por ejemplo: retiro de la semana.")) << amount;
  }
  press("/cuentas", {{"_evento", "cuentas.revisar"}, {"fecha", ""}, {"monto", "10"}});
  // Confirming after a refused review must do nothing, because no movement has passed the review.
  press("/cuentas", {{"_evento", "cuentas.confirmar"}});
  EXPECT_TRUE(shows(app.render("/cuentas"), "Falta la fecha."));
  EXPECT_EQ(app.tables->table("movimientos").count(), 0u);
  // After going back twice the accounts are on show again, and one more step from there leaves the
  // screen for the start page.
  press("/cuentas", {{"_evento", "cuentas.volver"}});
  press("/cuentas", {{"_evento", "cuentas.volver"}});
  EXPECT_TRUE(shows(app.render("/cuentas"), "Retirar ganancia"));
  EXPECT_EQ(press("/cuentas", {{"_evento", "cuentas.volver"}}), "/");
}

// Seeds records on both sides of each limit the report applies: a delivery from February, one of
// today, one dated later this month, a paid and an unpaid purchase, a collection and a payment.
class FinanceReport : public Accounts {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since seed works on what it prepares.
    Accounts::SetUp();
    seed(
        "entregas",
        R"({"id":"vieja","cliente_id":"c1","fecha":"2026-02-20","monto_total":100000,"monto_cobrado":40000})");
    // This share belongs to February through its delivery, so its 40000 may appear only when the
    // period reaches back that far.
    split("v1", "vieja", 1, 40000);
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-10","monto_total":100000,"monto_cobrado":100000})");
    // The four shares of e1 add up to the 100000 collected, with a different sum for each account
    // so that a mix-up shows.
    split("a1", "e1", 1, 40000);
    split("a2", "e1", 2, 30000);
    split("a3", "e1", 3, 20000);
    split("a4", "e1", 4, 10000);
    seed("cobros", R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-05","monto":60000})");
    // The whole collection goes to account 4, which lifts the March profit share from 10000 to
    // 70000.
    seed("repartos",
         R"({"id":"b1","origen_id":"k1","origen_tipo":"cobro","cuenta":4,"monto":60000})");
    // Dated after today and without split rows: it is left out of the default month, which ends on
    // the 10th, and counted when the period has no limits.
    seed(
        "entregas",
        R"({"id":"futura","cliente_id":"c1","fecha":"2026-03-25","monto_total":5000,"monto_cobrado":5000})");
    seed(
        "compras",
        R"({"id":"p1","fecha":"2026-03-02","detalle":"Pan","monto":300000,"cuenta":1,"pagada":true})");
    seed(
        "compras",
        R"({"id":"p2","fecha":"2026-03-02","detalle":"Pan","monto":70000,"cuenta":1,"pagada":false})");
    seed("movimientos",
         R"({"id":"m1","fecha":"2026-03-03","cuenta":2,"tipo":"pago","monto":10000})");
  }
};

// The month by default; a collection of an older delivery's debt counts in the month it came in.
TEST_F(FinanceReport, FiguresOfThePeriodAndTheSharesOfCollectedSales) {
  const std::string html = app.render("/reporte");
  for (std::string_view shown :
       {R"(name="desde" type="date" value="2026-03-01")",
        R"(name="hasta" type="date" value="2026-03-10")",
        "<h2>Total cobrado</h2><p class=\"monto-grande\">$ 1.600,00</p>",
        "<h2>Total comprado</h2><p class=\"monto-grande\">$ 3.000,00</p>",
        "<h2>Total gastado</h2><p class=\"monto-grande\">$ 100,00</p>",
        "<h2>Utilidad</h2><p class=\"monto-grande negativo\">-$ 1.500,00</p>",
        "<h2>Costo, para seguir comprando</h2><p class=\"monto-grande\">$ 400,00</p>",
        "<h2>Transporte</h2><p class=\"monto-grande\">$ 200,00</p>",
        "<h2>Ganancia</h2><p class=\"monto-grande\">$ 700,00</p><p class=\"nota\">Gastos de la "
        "misma venta: $ 300,00</p>",
        R"(data-ruta="/impuestos?desde=2026-03-01&amp;hasta=2026-03-10")"})
    EXPECT_TRUE(shows(html, shown)) << shown;
}

// Without limits the sum is 40000 + 100000 + 60000 + 5000 = 205000, today has only the 100000 of
// e1, and the month adds the 60000 of k1. Dates the wrong way round give zero.
TEST_F(FinanceReport, PresetsAndPeriods) {
  // The order matters: the last case leaves the period open at the start and ending on 28
  // February, and the check after the loop relies on it.
  const struct {
    shell::Form event;
    std::string_view cobrado;
  } cases[] = {
      {{{"_evento", "reporte.todo"}}, "$ 2.050,00"},
      {{{"_evento", "reporte.hoy"}}, "$ 1.000,00"},
      {{{"_evento", "reporte.mes"}}, "$ 1.600,00"},
      {{{"_evento", "reporte.fechas"}, {"desde", "2026-03-11"}, {"hasta", "2026-03-01"}}, "$ 0,00"},
      {{{"_evento", "reporte.fechas"}, {"desde", ""}, {"hasta", "2026-02-28"}}, "$ 400,00"},
  };
  app.render("/reporte");
  for (const auto& c : cases) {
    press("/reporte", c.event);
    const std::string html = app.render("/reporte");
    EXPECT_TRUE(
        shows(html, "<h2>Total cobrado</h2><p class=\"monto-grande\">" + std::string(c.cobrado)))
        << c.event.at("_evento") << " " << c.cobrado;
  }
  // Nothing was pressed since the last case, so this still shows the period up to 28 February and
  // not the reversed one, which follows below.
  const std::string reversed = app.render("/reporte");
  EXPECT_TRUE(
      shows(reversed, "<h2>Costo, para seguir comprando</h2><p class=\"monto-grande\">$ 400,00"))
      << "the open start reaches February's delivery";
  press("/reporte",
        {{"_evento", "reporte.fechas"}, {"desde", "2026-03-11"}, {"hasta", "2026-03-01"}});
  const std::string none = app.render("/reporte");
  // Each figure must read zero for reversed dates, including utilidad, which would be negative if
  // purchases or movements ignored the period.
  for (std::string_view zero : {"Total comprado", "Total gastado", "Utilidad", "Transporte"})
    EXPECT_TRUE(shows(none, "<h2>" + std::string(zero) + "</h2><p class=\"monto-grande\">$ 0,00"))
        << zero;
}

TEST_F(FinanceReport, FromSettingsGoesBackThereAndCarriesItToTaxes) {
  // The period without limits has two empty dates, and the link to the taxes page must pass them
  // on empty together with the origin.
  press("/reporte?origen=config", {{"_evento", "reporte.todo"}});
  EXPECT_TRUE(shows(app.render("/reporte?origen=config"),
                    R"(data-ruta="/impuestos?desde=&amp;hasta=&amp;origen=config")"));
  // The way back depends on the origin in the address: settings if the report was opened from
  // there, otherwise the start page.
  EXPECT_EQ(press("/reporte?origen=config", {{"_evento", "reporte.volver"}}), "/config");
  EXPECT_EQ(press("/reporte", {{"_evento", "reporte.volver"}}), "/");
}

}  // namespace
}  // namespace quelvo::test
