// /venta/*: what a seller sees on the phone, from the office, on 10/03/2026.
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// Amounts are stored in cents, so 30000 is $ 300,00. c1 owes 30000 and has a usable phone. c2 owes
// 90000 - 10000 = 80000, has a phone text without digits and a name with angle brackets, which
// must come out escaped. c3 only has a payment and no delivery, so it holds a credit.
class SellerViews : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Bar Sol","telefono":"011 15-4444-5555"})");
    seed("clientes", R"({"id":"c2","nombre":"Kiosco <Ana>","telefono":"sin número"})");
    seed("clientes", R"({"id":"c3","nombre":"Paga Antes","telefono":"221 555"})");
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-02","monto_total":30000,"monto_cobrado":0})");
    seed(
        "entregas",
        R"({"id":"e2","cliente_id":"c2","fecha":"2026-03-02","monto_total":90000,"monto_cobrado":10000})");
    seed("cobros", R"({"id":"k3","cliente_id":"c3","fecha":"2026-03-02","monto":50000})");
  }
};

TEST_F(SellerViews, OrdersLatestChangeFirstWithTheirConfirmation) {
  // Checked before the orders are seeded, because SetUp leaves the table of orders empty.
  EXPECT_TRUE(shows(app.render("/venta/pedidos"), "Todavía no hay pedidos."));
  // p1 was last changed on 09/03 and p2 on 10/03, so p2's card has to come first.
  seed(
      "preventas",
      R"({"id":"p1","cliente_id":"c1","fecha":"2026-03-11","descripcion":"Pan x2","estado":"pendiente","total":198000,"lineas":[{"detalle":"Pan","cantidad":2}],"updated_at":"2026-03-09T10:00:00.000Z"})");
  seed(
      "preventas",
      R"({"id":"p2","cliente_id":"c2","fecha":"2026-03-12","descripcion":"Queso","estado":"enviada","total":5000,"updated_at":"2026-03-10T10:00:00.000Z"})");
  // The link turns 011 15-4444-5555 into 549 11 4444 5555: the leading 0 and the 15 are dropped
  // and 549 is put in front. The greeting uses only the first word of the customer's name.
  const std::string html = app.render("/venta/pedidos");
  for (std::string_view shown :
       {"<h1>Mis pedidos</h1>", "Lo enviado a la oficina", "11/03/2026 · Pan x2", "$ 1.980,00",
        R"(href="https://wa.me/549111544445555?text=Hola%20Bar.%20Le%20confirmo%20el%20pedido)",
        "Confirmar por WhatsApp"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  // Searching for the escaped name checks two things at once, the order of the cards and that the
  // brackets never reach the page as a tag.
  EXPECT_LT(html.find("Kiosco &lt;Ana&gt;"), html.find("Bar Sol"));
  EXPECT_EQ(html.find("Confirmar por WhatsApp"), html.rfind("Confirmar por WhatsApp"))
      << "a phone without digits gives no link";
  // press returns the route the screen leads to, here the start page.
  EXPECT_EQ(press("/venta/pedidos", {{"_evento", "venta.volver"}}), "/");
}

TEST_F(SellerViews, DebtsHighestFirstAndACreditLowersNothing) {
  // The total is 30000 + 80000 = 110000, shown as $ 1.100,00. Taking off c3's credit of 50000
  // would give $ 600,00 and hide money that the other two still owe.
  const std::string html = app.render("/venta/deudas");
  for (std::string_view shown : {"La forma habitual es cobrar al entregar.",
                                 "<h2>Total pendiente</h2><p class=\"monto-grande\">$ 1.100,00</p>",
                                 "?text=Hola.%20Le%20escribo%20para%20avisarle%20que%20queda%20un%"
                                 "20saldo%20de%20%24%20300%2C00."
                                 "%20Cuando%20pueda%2C%20coordinamos%20el%20pago.\"",
                                 "sin número"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_LT(html.find("Kiosco &lt;Ana&gt;"), html.find("Bar Sol"));
  EXPECT_FALSE(shows(html, "Paga Antes"));
  // Two customers owe money but only c1 has a phone that can be dialled, so there is a single
  // reminder link.
  EXPECT_EQ(html.find("Recordar por WhatsApp"), html.rfind("Recordar por WhatsApp"));
  // Without deliveries nobody owes anything. The payment of c3 is still stored and must not bring
  // up a card.
  app.tables->table("entregas").clear();
  EXPECT_TRUE(shows(app.render("/venta/deudas"), "No hay deudas cargadas."));
}

// The commission of the month per catalog seller; a percentage out of range earns nothing.
TEST_F(SellerViews, CommissionsOfTheMonth) {
  EXPECT_TRUE(
      shows(app.render("/venta/comisiones"), "Cargue los vendedores en la lista comercial."));
  // v1 has a valid 10 percent, while v2's 150 lies above 100.
  seed(
      "meta",
      R"({"id":"catalogo","vendedores":[{"id":"v1","nombre":"Luis","comision":10},{"id":"v2","nombre":"Sara","comision":150}]})");
  seed(
      "preventas",
      R"({"id":"p1","cliente_id":"c1","fecha":"2026-03-03","estado":"entregada","total":100000,"vendedor_id":"v1","entrega_id":"d1"})");
  seed(
      "preventas",
      R"({"id":"p2","cliente_id":"c1","fecha":"2026-03-03","estado":"entregada","total":100000,"vendedor_id":"v2","entrega_id":"d2"})");
  // The commission follows the money collected and not the order's total: 10 percent of 80000 is
  // 8000, shown as $ 80,00, where the total would have given $ 100,00.
  seed(
      "entregas",
      R"({"id":"d1","cliente_id":"c1","fecha":"2026-03-03","monto_total":100000,"monto_cobrado":80000,"preventa_id":"p1"})");
  seed(
      "entregas",
      R"({"id":"d2","cliente_id":"c1","fecha":"2026-03-03","monto_total":100000,"monto_cobrado":100000,"preventa_id":"p2"})");
  // The deliveries from SetUp have no order behind them, so they count for neither seller. The
  // second seller's order and collected money are still listed, and only the commission drops to
  // zero.
  const std::string html = app.render("/venta/comisiones");
  EXPECT_TRUE(shows(html,
                    "<span>Luis</span><small>1 pedidos · cobrado $ 800,00</small></div><strong>$ "
                    "80,00</strong>"));
  EXPECT_TRUE(shows(html,
                    "<span>Sara</span><small>1 pedidos · cobrado $ 1.000,00</small></div><strong>$ "
                    "0,00</strong>"));
}

TEST_F(SellerViews, VisitsAreNotedAndTheLatestTwentyShown) {
  EXPECT_TRUE(shows(app.render("/venta/visitas"), "Todavía no hay visitas."));
  // A typed name needs at least two letters when no customer is chosen: "Jo" is stored, and "J" in
  // the next press is refused.
  press("/venta/visitas",
        {{"_evento", "visitas.guardar"}, {"nombre", "Jo"}, {"notas", "Hablamos"}});
  press("/venta/visitas", {{"_evento", "visitas.guardar"}, {"nombre", "J"}, {"notas", "Hablamos"}});
  std::string html = app.render("/venta/visitas");
  EXPECT_TRUE(shows(html, "Elija un cliente o escriba el nombre."));
  EXPECT_TRUE(shows(html, ">Hablamos</textarea>")) << "the typed text stays";

  // The screen remembers the search, the chosen customer and the kind between presses, so the save
  // below can leave the name empty and still be filed under c2.
  press("/venta/visitas", {{"_evento", "visitas.escribir"}, {"buscar", "kiosco"}});
  press("/venta/visitas", {{"_evento", "visitas.elegir"}, {"_valor", "c2"}});
  press("/venta/visitas", {{"_evento", "visitas.tipo"}, {"_valor", "llamado"}});
  press("/venta/visitas", {{"_evento", "visitas.guardar"},
                           {"nombre", ""},
                           {"notas", "Pide <queso>"},
                           {"proximo", "2026-03-20"}});
  html = app.render("/venta/visitas");
  for (
      std::string_view shown :
      {"Visita registrada.", "<strong>Kiosco &lt;Ana&gt;</strong>", "10/03/2026 · Llamado",
       "Pide &lt;queso&gt;", "Volver el 20/03/2026", "<strong>Jo</strong>",
       R"(aria-pressed="true" hx-post="/_/evento" hx-vals="{&quot;_evento&quot;:&quot;visitas.tipo&quot;,&quot;_valor&quot;:&quot;llamado&quot;}")"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_TRUE(shows(html, "></textarea>")) << "the text is cleared, the customer and kind stay";

  // These saves send only notes and rely on the customer kept from the save before. One visit to
  // Jo, one to c2 and these 19 make 21, one more than the page shows, so the oldest, Jo's, drops
  // out.
  for (int i = 0; i < 19; ++i)
    press("/venta/visitas", {{"_evento", "visitas.guardar"}, {"notas", "n" + std::to_string(i)}});
  html = app.render("/venta/visitas");
  EXPECT_FALSE(shows(html, "<strong>Jo</strong>")) << "the 22nd newest is not shown";
  // The limit applies to the page only; the stored list keeps every accepted visit. The refused
  // one is not among them.
  EXPECT_EQ(app.store->document_object("gestiones").at("lista").as_array().size(), 21u);
}

}  // namespace
}  // namespace quelvo::test
