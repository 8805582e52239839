// The three delivery lists: the day's deliveries on /hoy, today's dispatch and every order.
#include <boost/json/serialize.hpp>

#include "delivery_fixture.h"

namespace quelvo::test {
namespace {

// Three deliveries fall on 10 March and two on 9 March. e4 belongs to the 9th but was changed last
// of all, at 13:00 on the 10th, so a list that mixes up the delivery date with the time of change
// is caught. e3 names a customer that is not stored and has not been sent yet, and e4 has a state
// without a label.
class DeliveryListsTest : public DeliveryScreenTest {
 protected:
  void SetUp() override {
    DeliveryScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito","domicilio":"Calle 1",)"
                     R"("referencia":"Timbre 2"})");
    seed("clientes", R"({"id":"c2","nombre":"<b>x</b>"})");
    delivery("e1", "c1", "2026-03-10", "pagado", 100000, 100000, "2026-03-10T10:00:00.000Z");
    delivery("e2", "c2", "2026-03-10", "falta_diferencia", 100000, 60000,
             "2026-03-10T12:00:00.000Z");
    delivery("e3", "c9", "2026-03-10", "no_abono", 100000, 0, "2026-03-10T11:00:00.000Z", "insert");
    delivery("e4", "c1", "2026-03-09", "raro", 5000, 0, "2026-03-10T13:00:00.000Z");
    delivery("e5", "c1", "2026-03-09", "pagado", 7000, 7000, "2026-03-09T09:00:00.000Z");
  }

  // The description carries the id, which lets the tests find a delivery in the page as "Entrega
  // e1". The row brings its own sync_state, so seed() does not mark it as synced.
  void delivery(std::string_view id, std::string_view cliente, std::string_view fecha,
                std::string_view estado, std::int64_t total, std::int64_t cobrado,
                std::string_view updated_at, std::string_view sync_state = "synced") {
    boost::json::object row = {{"id", id},
                               {"cliente_id", cliente},
                               {"fecha", fecha},
                               {"descripcion", "Entrega " + std::string(id)},
                               {"estado", estado},
                               {"monto_total", total},
                               {"monto_cobrado", cobrado},
                               {"sync_state", sync_state}};
    seed("entregas", boost::json::serialize(row), updated_at);
  }
};

// Within the day the order is by time of change: e2 at 12:00, e3 at 11:00, e1 at 10:00. What is
// owed is the total less the collected part, so e2 shows 1.000 - 600 = 400.
TEST_F(DeliveryListsTest, TheDayShowsItsDeliveriesNewestChangeFirstWithWhatIsOwed) {
  const std::string html = app.render("/hoy");
  EXPECT_TRUE(shows(html, "<h1>Entregas</h1>"));
  EXPECT_LT(place(html, "Entrega e2"), place(html, "Entrega e3"));
  EXPECT_LT(place(html, "Entrega e3"), place(html, "Entrega e1"));
  EXPECT_FALSE(shows(html, "Entrega e4")) << "another day";
  EXPECT_TRUE(shows(html, "Cobrado $ 600,00 · Falta $ 400,00"));
  EXPECT_TRUE(shows(html, "Cobrado $ 0,00 · Falta $ 1.000,00"));
  EXPECT_FALSE(shows(html, "Cobrado $ 1.000,00")) << "a paid delivery shows no collected line";
  EXPECT_TRUE(shows(html, R"(<span class="pildora tono-atencion">Falta diferencia</span>)"));
  EXPECT_TRUE(shows(html, R"(<span class="pildora tono-peligro">No abonó</span>)"));
  EXPECT_TRUE(shows(html, R"(<span class="pildora tono-bien">Pagado</span>)"));
  EXPECT_TRUE(shows(html, "<h3>Cliente</h3>")) << "an unknown customer";
  EXPECT_TRUE(shows(html, "&lt;b&gt;x&lt;/b&gt;"));
  EXPECT_FALSE(shows(html, "<b>x</b>"));
  // The first and last appearance coincide when the text is there once. The two checks that follow
  // place it between e3 and e1, which ties it to e3.
  EXPECT_EQ(place(html, "Guardada en este dispositivo"), html.rfind("Guardada en este dispositivo"))
      << "only the delivery not yet sent";
  EXPECT_LT(place(html, "Entrega e3"), place(html, "Guardada en este dispositivo"));
  EXPECT_LT(place(html, "Guardada en este dispositivo"), place(html, "Entrega e1"));
  EXPECT_TRUE(shows(html, R"(data-ruta="/entrega/nueva")"));
}

// The day chosen on /hoy filters by delivery date and holds for the next visit. The dispatch list
// must ignore it and keep to the clock's day.
TEST_F(DeliveryListsTest, AnotherDayIsChosenAndDispatchStaysOnToday) {
  app.render("/hoy");
  app.event("/hoy", {{"_evento", "hoy.dia"}, {"dia", "2026-03-09"}});
  std::string html = app.render("/hoy");
  EXPECT_TRUE(shows(html, "Entrega e4"));
  EXPECT_FALSE(shows(html, "Entrega e1"));
  app.event("/hoy", {{"_evento", "hoy.dia"}, {"dia", "2026-03-01"}});
  EXPECT_TRUE(shows(app.render("/hoy"), "Este día aún no tiene entregas."));

  html = app.render("/despachos");
  EXPECT_TRUE(shows(html, "Salida del 10/03/2026"));
  EXPECT_TRUE(shows(html, "Entrega e1"));
  EXPECT_FALSE(shows(html, "Entrega e4"));
  // On /hoy e2 comes before e1 because it changed later; here the order is that of the table.
  EXPECT_LT(place(html, "Entrega e1"), place(html, "Entrega e2")) << "in the order the store holds";
  EXPECT_TRUE(shows(html, "Calle 1 · Timbre 2 · Pagado"));
  // The customer of e2 is stored without an address and the one of e3 is not stored at all; both
  // get the same words in its place.
  EXPECT_TRUE(shows(html, "Sin domicilio · Falta diferencia"));
  EXPECT_TRUE(shows(html, "Sin domicilio · No abonó"));
  // The odd state of e4 is on another day, so a new delivery for today is needed to see that a
  // state without a label is printed as stored.
  delivery("e6", "c1", "2026-03-10", "raro", 100, 0, "2026-03-10T14:00:00.000Z");
  EXPECT_TRUE(shows(app.render("/despachos"), "Calle 1 · Timbre 2 · raro")) << "unlabelled state";
  EXPECT_EQ(app.event("/despachos", {{"_evento", "despachos.registrar"}}), "/entrega/nueva");
  EXPECT_EQ(app.event("/hoy", {{"_evento", "hoy.volver"}}), "/");
}

// Days come first and the time of change only decides within a day. That is why e4 follows e1
// despite its later change, and precedes e5, changed at 09:00 on the 9th.
TEST_F(DeliveryListsTest, OrdersListEveryDeliveryNewestDayThenNewestChange) {
  // Moves the clock to 15 March: this list must not depend on today, while the dispatch list
  // becomes empty.
  app.now += std::chrono::hours(24 * 5);
  std::string html = app.render("/pedidos");
  EXPECT_TRUE(shows(html, "Lo pedido por los clientes"));
  const char* order[] = {"Entrega e2", "Entrega e3", "Entrega e1", "Entrega e4", "Entrega e5"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    EXPECT_LT(place(html, order[i]), place(html, order[i + 1])) << order[i];
  EXPECT_TRUE(shows(html, R"(data-ruta="/trazabilidad?entrega=e4")"));
  EXPECT_TRUE(shows(html, "09/03/2026 · Entrega e4"));
  EXPECT_TRUE(shows(html, R"(<span class="pildora tono-neutro">$ 70,00</span>)"));
  EXPECT_TRUE(shows(app.render("/despachos"), "Hoy no hay entregas para despachar."));
  EXPECT_EQ(app.event("/pedidos", {{"_evento", "pedidos.nueva"}}), "/entrega/nueva");

  // Left as they are, & would start another parameter and # would end the query, so the link must
  // carry them as %26 and %23.
  delivery("e&7#x", "c1", "2026-03-01", "pagado", 100, 100, "2026-03-01T09:00:00.000Z");
  EXPECT_TRUE(shows(app.render("/pedidos"), R"(data-ruta="/trazabilidad?entrega=e%267%23x")"))
      << "an id that would cut the query short";
}

// SetUp has stored five deliveries, so the table is cleared first.
TEST_F(DeliveryListsTest, EmptyListsSaySo) {
  app.tables->table("entregas").clear();
  EXPECT_TRUE(shows(app.render("/hoy"), "Este día aún no tiene entregas."));
  EXPECT_TRUE(shows(app.render("/despachos"), "Hoy no hay entregas para despachar."));
  EXPECT_TRUE(shows(app.render("/pedidos"), "Todavía no hay pedidos."));
}

}  // namespace
}  // namespace quelvo::test
