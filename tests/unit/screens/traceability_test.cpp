// /trazabilidad: the path of one delivery, chosen from every delivery through a searchable list.
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// e1 is the full case: an order behind it, a partial result with a reason, and 100000 collected
// out of 150000. e2 collected nothing and has no order or reason. e3 belongs to an earlier month
// and shows that the list is not limited to the current one.
class Traceability : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    // With these percentages the 100000 collected by e1 splits into 40000, 30000, 20000 and 10000,
    // the amounts seeded as repartos below.
    seed(
        "config",
        R"({"id":1,"nombre_1":"Mercadería","nombre_2":"Gastos","nombre_3":"Reparto","nombre_4":"Ganancia","porcentaje_1":40,"porcentaje_2":30,"porcentaje_3":20,"porcentaje_4":10})");
    seed("clientes", R"({"id":"c1","nombre":"Bar <Sol>"})");
    seed("clientes", R"({"id":"c2","nombre":"Kiosco Ana"})");
    seed(
        "preventas",
        R"({"id":"p1","cliente_id":"c1","estado":"entregada","vendedor_nombre":"Luis","aceptado_por":"Ana"})");
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-05","descripcion":"Pan","monto_total":150000,"monto_cobrado":100000,"estado":"falta_diferencia","resultado":"parcial","motivo":"Faltó harina","preventa_id":"p1"})");
    seed(
        "entregas",
        R"({"id":"e2","cliente_id":"c2","fecha":"2026-03-07","descripcion":"Queso","monto_total":5000,"monto_cobrado":0,"estado":"no_abono","resultado":"no_realizada"})");
    seed(
        "entregas",
        R"({"id":"e3","cliente_id":"c1","fecha":"2026-02-10","descripcion":"Leche","monto_total":5000,"monto_cobrado":5000,"estado":"pagado"})");
    // The shares go in as accounts 3, 1, 4, 2, so a page that kept the stored order would fail the
    // check on account order. Only the first entry names std::tuple; the others take their type
    // from it.
    for (const auto& [id, cuenta, monto] :
         {std::tuple{"r3", 3, 20000}, {"r1", 1, 40000}, {"r4", 4, 10000}, {"r2", 2, 30000}})
      seed("repartos", std::string(R"({"id":")") + id +
                           R"(","origen_id":"e1","origen_tipo":"entrega","cuenta":)" +
                           std::to_string(cuenta) + R"(,"monto":)" + std::to_string(monto) + "}");
    // One collection is earlier than e1 and the other later, and both belong to c1. c2 has none,
    // which another test relies on.
    seed("cobros",
         R"({"id":"k1","cliente_id":"c1","fecha":"2026-01-20","monto":7000,"detalle":"Adelanto"})");
    seed("cobros", R"({"id":"k2","cliente_id":"c1","fecha":"2026-03-09","monto":50000})");
  }
};

TEST_F(Traceability, FromTheMenuOnlyTheChoiceLatestFirst) {
  // Without an entrega in the address there is nothing to trace yet, so the page offers the choice
  // and leaves out the sections about a delivery.
  const std::string html = app.render("/trazabilidad");
  EXPECT_TRUE(shows(html, "Seleccione una entrega"));
  EXPECT_FALSE(shows(html, "Reparto en las cuentas"));
  const std::size_t queso = html.find("07/03/2026 · Kiosco Ana · Queso"),
                    pan = html.find("05/03/2026 · Bar &lt;Sol&gt; · Pan"),
                    leche = html.find("10/02/2026 · Bar &lt;Sol&gt; · Leche");
  // A missing last entry would give npos, the largest value, and pass the comparison below as if
  // it were in place.
  ASSERT_NE(leche, std::string::npos);
  EXPECT_TRUE(queso < pan && pan < leche);
  // The search ignores case, so SOL finds the customer whose name has "Sol" inside brackets. The
  // text is kept by the screen and filters the next render.
  press("/trazabilidad", {{"_evento", "traza.buscar"}, {"buscar", "SOL"}});
  const std::string found = app.render("/trazabilidad");
  EXPECT_FALSE(shows(found, "Kiosco Ana · Queso"));
  EXPECT_TRUE(shows(found, "Bar &lt;Sol&gt; · Leche"));
}

// Opened from the orders list: the delivery, its order, the four shares in account order and
// every collection of the customer, those before the delivery included.
TEST_F(Traceability, PreselectedFromTheOrdersList) {
  // The address alone selects the delivery, without any press. Amounts are in cents, so 150000
  // reads $ 1.500,00. The order row joins its state, the seller and who accepted it. The
  // collections run from the latest to the earliest, and a detail is added only where there is
  // one.
  const std::string html = app.render("/trazabilidad?entrega=e1");
  for (std::string_view shown :
       {"Elegida: 05/03/2026 · Bar &lt;Sol&gt; · Pan",
        "<p>Cliente <strong>Bar &lt;Sol&gt;</strong></p>",
        "<p>Fecha <strong>05/03/2026</strong></p>", "<p>Total <strong>$ 1.500,00</strong></p>",
        "<p>Estado del pago <strong>Falta diferencia</strong></p>",
        "<p>Resultado <strong>Parcial</strong></p>", "<p>Motivo <strong>Faltó harina</strong></p>",
        "<p>Cobrado en la entrega <strong>$ 1.000,00</strong></p>",
        "<p>Pedido <strong>Entregado · Luis · aceptó Ana</strong></p>",
        "<li>Mercadería · $ 400,00</li><li>Gastos · $ 300,00</li><li>Reparto · $ "
        "200,00</li><li>Ganancia · $ 100,00</li>",
        "<li>09/03/2026 · $ 500,00</li><li>20/01/2026 · $ 70,00 · Adelanto</li>"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  // The chosen entry is also marked as pressed in the list, so the choice can be seen there.
  EXPECT_TRUE(shows(html, R"(aria-pressed="true")"));
}

TEST_F(Traceability, NothingCollectedAndUnknownIds) {
  // The other way to choose: a press with the delivery's id in place of an address. Having no
  // shares and no collections, e2 brings up the two sentences that replace those lists.
  press("/trazabilidad", {{"_evento", "traza.elegir"}, {"_valor", "e2"}});
  const std::string html = app.render("/trazabilidad");
  for (std::string_view shown : {"<p>Estado del pago <strong>No abonó</strong></p>",
                                 "<p>Resultado <strong>No se realizó</strong></p>",
                                 "Esta entrega no repartió dinero en las cuentas.",
                                 "Este cliente no tiene cobros cargados."})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, "<p>Motivo")) << "an empty reason has no row";
  EXPECT_FALSE(shows(html, "<p>Pedido")) << "no order behind it";

  // Another screen is opened between the choice of e2 and the unknown id. The page must then show
  // no delivery at all, neither e2 from before nor an empty set of rows for an id that matches
  // nothing.
  app.render("/hoy");
  const std::string unknown = app.render("/trazabilidad?entrega=nadie");
  EXPECT_TRUE(shows(unknown, "Seleccione una entrega"));
  EXPECT_FALSE(shows(unknown, "<p>Cliente"));
}

}  // namespace
}  // namespace quelvo::test
