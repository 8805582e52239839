// The dashboard on 10/03/2026: today's and the month's figures, the money in the accounts, the
// charts, the rankings and the purchases still to pay.
#include "backup/backup_state.h"
#include "backup/copy_actions.h"
#include "domain/number_format.h"
#include "office_screen_fixture.h"
#include "screens/dashboard/daily_chart.h"
#include "screens/dashboard/dashboard_panels.h"

namespace quelvo::test {
namespace {

// Adds no records in a SetUp of its own: each test builds the ones it needs with the helpers
// below, and amounts are in cents. The dates are chosen around the fixture's day, 10/03/2026, so
// moving that day would change nearly all the expected figures.
class Dashboard : public OfficeScreenTest {
 protected:
  // The texts go into the JSON unescaped, so they must not contain quotes or backslashes. By
  // default it is a completed delivery of Pan to c1.
  void delivery(std::string_view id, std::string_view fecha, int total, int cobrado,
                std::string_view descripcion = "Pan", std::string_view cliente = "c1",
                std::string_view resultado = "completa") {
    seed("entregas", std::string(R"({"id":")") + std::string(id) + R"(","cliente_id":")" +
                         std::string(cliente) + R"(","fecha":")" + std::string(fecha) +
                         R"(","descripcion":")" + std::string(descripcion) + R"(","monto_total":)" +
                         std::to_string(total) + R"(,"monto_cobrado":)" + std::to_string(cobrado) +
                         R"(,"resultado":")" + std::string(resultado) + "\"}");
  }
  // The account is always 1, merchandise. An unpaid purchase is a payable and does not touch the
  // balance until it is paid.
  void purchase(std::string_view id, std::string_view fecha, std::string_view detalle, int monto,
                bool pagada) {
    seed("compras", std::string(R"({"id":")") + std::string(id) + R"(","fecha":")" +
                        std::string(fecha) + R"(","detalle":")" + std::string(detalle) +
                        R"(","monto":)" + std::to_string(monto) + R"(,"cuenta":1,"pagada":)" +
                        (pagada ? "true" : "false") + "}");
  }
  // A split row with no origin, the shortest way to give an account a balance.
  void split(std::string_view id, int cuenta, int monto) {
    seed("repartos", std::string(R"({"id":")") + std::string(id) + R"(","cuenta":)" +
                         std::to_string(cuenta) + R"(,"monto":)" + std::to_string(monto) + "}");
  }
};

// Every figure counts today's month up to today: a delivery dated later this month counts in no
// figure, a purchase left to pay only among the payables, and a customer in credit lowers nothing.
TEST_F(Dashboard, FiguresOfTheDayAndOfTheMonthUpToToday) {
  seed("clientes", R"({"id":"c1","nombre":"Bar <Sol>"})");
  seed("clientes", R"({"id":"c2","nombre":"Paga antes"})");
  delivery("hoy1", "2026-03-10", 100000, 60000);
  delivery("hoy2", "2026-03-10", 20000, 20000);
  delivery("antes", "2026-03-02", 50000, 10000);
  // Its amount is far larger than the rest, so it would stand out in a total that let it in: Pan
  // would read $ 10.700,00 instead of $ 1.700,00.
  delivery("futura", "2026-03-20", 900000, 900000, "Pan", "c1");
  // Last month's delivery stays out of the month's figures, but its 700 are still owed and count
  // as pending.
  delivery("pasado", "2026-02-27", 70000, 0);
  seed("cobros", R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-10","monto":5000})");
  seed("cobros", R"({"id":"k2","cliente_id":"c2","fecha":"2026-03-03","monto":30000})");
  purchase("p1", "2026-03-05", "Harina", 12100, true);
  purchase("p2", "2026-03-06", "Levadura", 40000, false);
  const std::string html = app.render("/");
  // Collected today: 600 + 200 from deliveries and 50 from k1 make 850. The month adds 100 from
  // the delivery of 02/03 and 300 from k2, which gives 1.250. Pan sums the delivery totals, 1.000
  // + 200 + 500 = 1.700. The month's purchases are the 121 paid, without the unpaid 400.
  for (
      std::string_view shown : {
          "Vista general de la empresa · martes, 10 de marzo de 2026",
          R"(<span class="cifra-titulo">Entregas de hoy</span><strong>2</strong><small>$ 850,00 cobrados</small>)",
          R"(<span class="cifra-titulo">Cobrado del mes</span><strong>$ 1.250,00</strong>)",
          // 400 + 400 + 700 left unpaid by c1 less 50 paid; c2's credit of 300 lowers nothing.
          R"(<span class="cifra-titulo">Cobro pendiente</span><strong>$ 1.450,00</strong>)",
          R"(<span class="cifra-titulo">Compras del mes</span><strong>$ 121,00</strong>)",
          "<small>$ 1.450,00 en cuentas de clientes</small>",
          "<small>1 compra sin pagar</small>",
          "<small>2 entregas hoy</small>",
          R"(<span>Bar &lt;Sol&gt;</span><small>3 entregas</small>)",
          R"(<span>Pan</span><small>3 entregas</small></div><strong>$ 1.700,00</strong>)",
          "<span>Levadura</span><small>06/03/2026</small>",
      })
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, "Harina</span>")) << "a paid purchase is not among the payables";
  // It is the dashboard that takes unknown routes, not an error page.
  EXPECT_TRUE(shows(app.render("/no-existe"), "Vista general de la empresa"))
      << "a route nobody knows shows the dashboard";
}

TEST_F(Dashboard, EmptyMonthShowsTheNotesAndStubBars) {
  const std::string html = app.render("/");
  // Days without movement still get a bar with its title, one chart in money ("$ 0,00") and one in
  // counts ("0").
  for (std::string_view shown :
       {"Este mes todavía no tiene entregas.", "Este mes todavía no tiene productos.",
        "Aparecen cuando una compra y una entrega usan el mismo nombre.",
        "No hay compras pendientes de pago.", "<small>0 compras sin pagar</small>",
        "<small>0 entregas hoy</small>", R"(id="produccion")",
        R"(<title>10/03/2026 · $ 0,00</title>)", R"(<title>01/03/2026 · 0</title>)"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, "11/03/2026")) << "one bar per day up to today";
}

TEST(DashboardChart, BarHeights) {
  // A zero gets a stub of 2, also when the largest value is 0 and a division would fail. A value
  // above zero gets at least 8: 1 of 100 would be 1 and is raised to 8. From there the height is
  // the plain percentage, 50 of 100 being 50.
  const struct {
    std::int64_t value, largest;
    double height;
  } cases[] = {{0, 0, 2}, {0, 50, 2}, {1, 100, 8}, {50, 100, 50}, {100, 100, 100}, {1, 1, 100}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(screens::bar_height(c.value, c.largest), c.height)
        << c.value << "/" << c.largest;
}

TEST(DashboardAccounts, SharesOfThePositiveBalances) {
  // Negative balances count as zero both in the share and in the sum it is taken from: with 300,
  // 100 and -200 the base is 400, hence 75 and 25. With nothing positive all shares are 0, which
  // avoids dividing by zero.
  const struct {
    domain::AccountBalances balances;
    std::array<double, 4> shares;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{-500, -1, 0, 0}, {0, 0, 0, 0}},
      {{300, 100, -200, 0}, {75, 25, 0, 0}},
      {{100, 100, 100, 100}, {25, 25, 25, 25}},
  };
  for (const auto& c : cases) EXPECT_EQ(screens::account_shares(c.balances), c.shares);
}

TEST_F(Dashboard, MoneyInAccountsNegativeTotalsAndEmptyBar) {
  // The sole balance other than zero is negative, so the total is red and no part of the bar has
  // width.
  split("r1", 1, -10000);
  split("r2", 2, 0);
  const std::string html = app.render("/");
  EXPECT_TRUE(shows(html, R"(<p class="monto-grande negativo">-$ 100,00</p>)"));
  EXPECT_TRUE(shows(html, "width:0.000%;background:#1e3a5f"));
  EXPECT_TRUE(shows(html, R"(<strong class="negativo">-$ 100,00</strong><small>0%</small>)"));
  // The total is now -100 + 300 + 100 = 300, but the bar leaves the negative account out: 300 of
  // 400 is 75%. The two figures therefore have different bases.
  split("r3", 2, 30000);
  split("r4", 3, 10000);
  const std::string funded = app.render("/");
  EXPECT_TRUE(shows(funded, "width:75.000%;background:#3d6a9a"));
  EXPECT_TRUE(shows(funded, "<strong>$ 300,00</strong><small>75%</small>"));
  EXPECT_TRUE(shows(funded, R"(<p class="monto-grande">$ 300,00</p>)"));
}

// A product sold for 1000 pesos and bought for 1100 shows -10,0% in red; the thinnest first.
TEST_F(Dashboard, LowestMarginsInRedWhenBelowCost) {
  delivery("e1", "2026-03-03", 100000, 100000, "Queso");
  delivery("e2", "2026-03-04", 100000, 100000, "Jamón");
  // Purchases and sales are joined by name without regard to case, accents or outer spaces: "queso
  // " meets "Queso" and "Jamon" meets "Jamón". This one is unpaid and still sets the cost.
  purchase("p1", "2026-03-01", "queso ", 110000, false);
  purchase("p2", "2026-03-01", "Jamon", 50000, true);
  const std::string html = app.render("/");
  // The margin is taken on the sale price: (1000 - 1100) / 1000 = -10% and (1000 - 500) / 1000 =
  // 50%.
  const std::size_t queso = html.find(
      R"(<span>Queso</span><small>Venta $ 1.000,00 · Compra $ 1.100,00</small></div><strong class="negativo">-10,0%</strong>)");
  const std::size_t jamon = html.find(
      R"(<span>Jamón</span><small>Venta $ 1.000,00 · Compra $ 500,00</small></div><strong>50,0%</strong>)");
  // Both rows must be found before their places are compared, since a missing one gives npos, the
  // largest value, and could pass as the later row.
  ASSERT_NE(queso, std::string::npos);
  ASSERT_NE(jamon, std::string::npos);
  EXPECT_LT(queso, jamon);
}

// "Pagar" pays the purchase: it leaves the payables and its amount leaves the merchandise account.
TEST_F(Dashboard, PayingAPurchaseTakesItOffTheList) {
  purchase("p1", "2026-03-05", "Harina", 12100, false);
  // The button asks first, because paying changes the account as well as the list.
  ASSERT_TRUE(
      shows(app.render("/"),
            R"(hx-confirm="Al registrar el pago, el importe baja de Mercadería. ¿Continúa?")"));
  press("/", {{"_evento", "panel.pagar"}, {"_valor", "p1"}});
  const std::string html = app.render("/");
  EXPECT_TRUE(shows(html, "No hay compras pendientes de pago."));
  // The balance goes from 0 to minus the 12100 of the purchase.
  EXPECT_EQ(app.store->balances().balance(1), -12100);
  EXPECT_EQ(press("/", {{"_evento", "panel.nueva_entrega"}}), "/entrega/nueva");
}

// The card shows only while the data is found empty beside a copy holding records, and its button
// brings the copy back.
TEST_F(Dashboard, TheRecoveryCardBringsBackTheLastCopy) {
  const std::string_view card =
      "Había información guardada en esta computadora y ahora no aparece.";
  EXPECT_FALSE(shows(app.render("/"), card));
  for (std::string_view table : {"clientes", "entregas", "repartos"})
    app.tables->table(table).clear();
  // The copy is kept as a row of its own whose text is a header line followed by JSON. That JSON
  // sits inside a JSON string, so its quotes and its line break are escaped once more.
  seed("meta",
       R"({"key":"copia_seguridad","creado":"2026-03-09T10:00:00.000Z","registros":1,)"
       R"("texto":"QUELVO 1\n{\"formato\":\"quelvo-respaldo\",\"config\":{\"porcentaje_1\":100},)"
       R"(\"clientes\":[{\"id\":\"c7\",\"nombre\":\"Vuelve\"}]}"})");
  // Whether data is missing is looked at here, so the tables must be emptied and the copy stored
  // before this call.
  backup::follow_copies_at_start(*app.store);
  ASSERT_TRUE(shows(app.render("/"), card));
  EXPECT_TRUE(shows(app.render("/"), ">Recuperar información<"));

  press("/", {{"_evento", "panel.recuperar"}});
  // Customer c7 exists in the copy alone, so finding it shows that the copy was read back.
  EXPECT_NE(app.tables->table("clientes").get("c7"), nullptr);
  EXPECT_FALSE(shows(app.render("/"), card));
}

TEST(NumberFormat, SpanishArgentina) {
  // The two numbers are the fewest and the most decimals: 25 with 0 to 2 shows none, and -10 with
  // exactly 1 is padded to "-10,0". A value that rounds to zero loses its minus sign, so -0.01
  // reads "0,0".
  const struct {
    double value;
    int min, max;
    std::string_view shown;
  } cases[] = {{12.5, 1, 1, "12,5"},        {-10, 1, 1, "-10,0"},        {25, 0, 2, "25"},
               {12.75, 0, 2, "12,75"},      {-1234.5, 1, 1, "-1.234,5"}, {-0.01, 1, 1, "0,0"},
               {1234567, 0, 0, "1.234.567"}};
  for (const auto& c : cases)
    EXPECT_EQ(domain::format_number(c.value, c.min, c.max), c.shown) << c.value;
  EXPECT_EQ(domain::format_percent(-10), "-10,0%");
}

}  // namespace
}  // namespace quelvo::test
