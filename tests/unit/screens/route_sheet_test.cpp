// /rutas: the day's accepted orders checked line by line, the products to prepare added up, and the
// stops grouped by door. Today is 10/03/2026 in these tests.
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// The three customers cover the ways stops are grouped. c1 and c2 live at the same door, but c1's
// address is stored with spaces around it, so grouping has to trim before it compares. Only c1 has
// a reference and only c3 has coordinates.
class RouteSheet : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    seed(
        "clientes",
        R"({"id":"c1","nombre":"Almacén Sol","domicilio":" Mitre 100 ","referencia":"portón verde"})");
    seed("clientes", R"({"id":"c2","nombre":"Kiosco Luna","domicilio":"Mitre 100"})");
    seed(
        "clientes",
        R"({"id":"c3","nombre":"Bar Centro","domicilio":"Alsina 5","latitud":-34.6,"longitud":-58.4})");
  }
  // Builds the row by joining text with no escaping, so the arguments must be free of quotes and
  // lineas must already be a valid JSON array. The description becomes "Pedido " plus the id,
  // which is the text the tests search for to recognise an order on the page.
  void order(std::string_view id, std::string_view cliente, std::string_view estado,
             std::string_view lineas, std::string_view fecha = "2026-03-10") {
    seed("preventas", std::string(R"({"id":")") + std::string(id) + R"(","cliente_id":")" +
                          std::string(cliente) + R"(","fecha":")" + std::string(fecha) +
                          R"(","estado":")" + std::string(estado) + R"(","descripcion":"Pedido )" +
                          std::string(id) + R"(","lineas":)" + std::string(lineas) + "}");
  }
  std::string sheet() { return app.render("/rutas"); }
};

TEST_F(RouteSheet, PreparationListAndStopsOfTheDay) {
  // p1 and p2 spell the same products differently, and the sums only come out if case, accents and
  // outer spaces are ignored. Yerba is 2 + 1 + 1 = 4, since a line without cantidad counts as one,
  // and sugar is 0.1 + 0.2, shown as 0,3. The list keeps the spelling met first, trimmed.
  order("p1", "c1", "pendiente",
        R"([{"detalle":" Yerba Mate ","cantidad":2},{"detalle":"Azúcar","cantidad":0.1}])");
  order(
      "p2", "c2", "preparado",
      R"([{"detalle":"yerba mate","cantidad":1},{"detalle":"azucar","cantidad":0.2},{"detalle":"YERBA MÁTE"}])");
  // p3 is dated today but still has the state enviada, and p4 is accepted but dated tomorrow, so
  // neither may reach the page.
  order("p3", "c3", "enviada", R"([{"detalle":"Fideos","cantidad":9}])");
  order("p4", "c3", "controlado", R"([{"detalle":"Arroz","cantidad":1500}])", "2026-03-11");
  // An order with no lines still has to be prepared: its description stands in as one product with
  // quantity 1. Its customer id matches nobody, which gives the stop without an address and the
  // plain name Cliente.
  order("p5", "desconocido", "pendiente", R"([])");
  // e1 has an empty preventa_id, so it adds its own description as one product. e2 points back to
  // p1, whose lines are already in the sum; adding it too would make Yerba Mate 5 instead of 4.
  seed(
      "entregas",
      R"({"id":"e1","cliente_id":"c3","fecha":"2026-03-10","descripcion":"Harina","preventa_id":""})");
  seed(
      "entregas",
      R"({"id":"e2","cliente_id":"c1","fecha":"2026-03-10","descripcion":"Yerba mate","preventa_id":"p1"})");
  const std::string html = sheet();

  const struct {
    std::string_view product, quantity;
  } products[] = {{"Azúcar", "0,3"}, {"Harina", "1"}, {"Pedido p5", "1"}, {"Yerba Mate", "4"}};
  for (const auto& p : products)
    EXPECT_TRUE(shows(html, "<span>" + std::string(p.product) + "</span><strong>" +
                                std::string(p.quantity) + "</strong>"))
        << p.product;
  EXPECT_LT(html.find("<span>Azúcar</span>"), html.find("<span>Harina</span>"));
  EXPECT_LT(html.find("<span>Pedido p5</span>"), html.find("<span>Yerba Mate</span>"));
  for (std::string_view absent : {"Fideos", "Arroz", "Kiosco Luna · Pedido p3"})
    EXPECT_FALSE(shows(html, absent)) << "another day's or a not yet accepted order: " << absent;

  // Stops by address in Spanish order; two customers at one door share it.
  const std::size_t alsina = html.find("<h3>Alsina 5</h3>");
  const std::size_t mitre = html.find("<h3>Mitre 100</h3>");
  const std::size_t nowhere = html.find("<h3>Sin domicilio</h3>");
  // A missing text gives npos, the largest size_t, which would pass as "after Mitre 100" below. A
  // missing first or second heading makes the comparison fail by itself, so only the last one
  // needs this check.
  ASSERT_NE(nowhere, std::string::npos);
  EXPECT_TRUE(alsina < mitre && mitre < nowhere);
  EXPECT_TRUE(shows(html, "<strong>Almacén Sol</strong> · portón verde · Pedido p1"));
  EXPECT_TRUE(shows(html, "<strong>Kiosco Luna</strong> · Pedido p2"));
  EXPECT_TRUE(shows(html, "<strong>Bar Centro</strong> · Harina</li>"))
      << "a loose delivery has no Registrar entrega";
  EXPECT_TRUE(shows(html, "<strong>Cliente</strong> · Pedido p5"));
  EXPECT_TRUE(shows(html, R"(data-ruta="/entrega/nueva?preventa=p2")"));
  // The first and the last match are at the same place only when the text occurs once.
  EXPECT_EQ(html.find("Pedido p1"), html.rfind("Pedido p1")) << "e2 came from p1: counted once";
  std::size_t links = 0;
  // Each search starts one character past the last match, otherwise the loop would find the same
  // link for ever. The two links belong to Alsina 5 and Mitre 100.
  for (std::size_t at = html.find("Abrir en el mapa"); at != std::string::npos;
       at = html.find("Abrir en el mapa", at + 1))
    ++links;
  EXPECT_EQ(links, 2u) << "a door with no known customer has no map link";
  EXPECT_TRUE(shows(html, ">Imprimir<"));
}

TEST_F(RouteSheet, AnEmptyDayShowsBothEmptyLines) {
  // The day does have an order, but one not yet accepted, so the page must treat it as empty.
  order("p1", "c1", "enviada", R"([{"detalle":"Yerba","cantidad":1}])");
  const std::string html = sheet();
  EXPECT_TRUE(shows(html, "Ese día no hay productos para preparar."));
  EXPECT_TRUE(shows(html, "Ese día no hay domicilios para recorrer."));
  EXPECT_FALSE(shows(html, "Control por cliente"));
  EXPECT_TRUE(shows(html, "10/03/2026"));
}

TEST_F(RouteSheet, AnOrderIsCheckedLineByLine) {
  order("p1", "c1", "pendiente",
        R"([{"detalle":"Yerba","cantidad":2},{"detalle":"Azúcar","cantidad":1}])");
  // The value joins the order id and the line's index counted from zero, so this marks the Yerba
  // line.
  press("/rutas", {{"_evento", "rutas.linea"}, {"_valor", "p1|0"}});
  std::string html = sheet();
  EXPECT_TRUE(shows(html, R"(aria-pressed="true")"));
  EXPECT_TRUE(shows(html, "Yerba x2"));

  press("/rutas", {{"_evento", "rutas.controlado"}, {"_valor", "p1"}});
  EXPECT_TRUE(shows(sheet(), "Marque cada producto o anote el faltante."));
  EXPECT_EQ(app.store->tables()["preventas"].get("p1")->to_object().at("estado"), "pendiente");

  // The shortage typed on the card goes with the press, and the marks survive a re-render.
  press("/rutas",
        {{"_evento", "rutas.controlado"}, {"_valor", "p1"}, {"faltante-p1-1", "  falta uno "}});
  html = sheet();
  EXPECT_FALSE(shows(html, "Marque cada producto")) << html;
  const boost::json::object stored = app.store->tables()["preventas"].get("p1")->to_object();
  EXPECT_EQ(stored.at("estado"), "controlado");
  EXPECT_EQ(stored.at("lineas").at(0).at("preparado"), true);
  EXPECT_EQ(stored.at("lineas").at(1).at("faltante"), "falta uno");
  EXPECT_TRUE(shows(html, "Controlado para salir"));
}

TEST_F(RouteSheet, SendingToThePhoneStoresOneStopPerDoor) {
  // c4 has no address and no order on this day, so it must not add a stop.
  seed("clientes", R"({"id":"c4","nombre":"Sin Casa","telefono":"11 5555"})");
  // The three orders have the three accepted states, and two of them have no lines, which does not
  // keep them off the route. c1 and c2 share a door, so three orders make two stops.
  order("p1", "c1", "pendiente", R"([{"detalle":"Yerba","cantidad":1}])");
  order("p2", "c2", "preparado", R"([])");
  order("p3", "c3", "controlado", R"([])");
  press("/rutas", {{"_evento", "rutas.enviar"}});
  EXPECT_TRUE(shows(sheet(), "Hoja enviada. El celular la ve al actualizar."));

  const boost::json::object sent = app.store->document_object("recorrido");
  EXPECT_EQ(sent.at("fecha"), "2026-03-10");
  // This reference points into sent, which must stay alive while the stops are read.
  const boost::json::array& stops = sent.at("paradas").as_array();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].at("domicilio"), "Alsina 5");
  EXPECT_EQ(stops[0].at("nombre"), "Bar Centro");
  EXPECT_NE(stops[0].at("mapa").as_string().find("-34.6"), std::string::npos)
      << "the map link carries the customer's place";
  EXPECT_EQ(stops[1].at("domicilio"), "Mitre 100");
  // Customers at one door are joined by commas and their orders by a middle dot, while the
  // reference comes from c1, the only one of the two that has it.
  EXPECT_EQ(stops[1].at("nombre"), "Almacén Sol, Kiosco Luna");
  EXPECT_EQ(stops[1].at("referencia"), "portón verde");
  EXPECT_EQ(stops[1].at("detalle"), "Pedido p1 · Pedido p2");
}

TEST_F(RouteSheet, ADayWithoutStopsSendsNothing) {
  press("/rutas", {{"_evento", "rutas.enviar"}});
  EXPECT_TRUE(shows(sheet(), "Ese día no hay domicilios para enviar."));
  // The refused press must not leave an empty route behind: the document is still absent or empty.
  EXPECT_TRUE(app.store->document_object("recorrido").empty());
}

}  // namespace
}  // namespace quelvo::test
