/*
 * Checks the taking of new orders, from the arguments of the form to the rows stored for the order
 * and, when needed, a new customer. Accepted orders are read back after a restart, to compare the
 * cleaned text, the seller and the commission rate with what was sent. Refused orders must give
 * the first message that applies and add no rows. The tests share one known customer and a catalog
 * with two sellers, whose rates of 5 and 7 show which seller was used.
 */
#include <boost/json/parse.hpp>

#include "action_fixture.h"
#include "shell/actions/catalog_actions.h"
#include "shell/actions/order_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;

class TakingOrders : public test::ActionTest {
 protected:
  void SetUp() override {
    test::ActionTest::SetUp();
    seed("clientes", {{"id", "c1"}, {"nombre", "María Pérez"}, {"modalidad", "contrarreembolso"}});
    // The name is in capitals on purpose: the signed-in user is Ana, and the rate must be found
    // despite the different case.
    ASSERT_TRUE(guardar_catalogo(*app.store, json::parse(R"({"vendedores":[
                                   {"id":"v1","nombre":"ANA","comision":5},
                                   {"id":"v2","nombre":"Carla","comision":7}]})")
                                                 .as_object())
                    .ok);
  }

  // An order that passes every check.
  static json::object order() {
    // The figures agree with each other: 2 × 150000 gives the subtotal of 300000, 10 percent of
    // that is 30000, and 270000 remains. The Pollo line has quantity 0 and adds nothing.
    return json::parse(R"({"fecha":"2026-03-12","clienteId":"c1",
      "lineas":[{"detalle":"  Milanesa ","cantidad":2,"precioCentavos":150000,"productoId":"p1"},
                {"detalle":"Pollo","cantidad":0,"precioCentavos":90000}],
      "subtotal":300000,"descuento":30000,"descuentoTipo":"porcentaje","descuentoValor":10,
      "total":270000,"observaciones":"  tocar timbre  ","comprobante":"ticket"})")
        .as_object();
  }
};

TEST_F(TakingOrders, AnOrderTakenHereIsAcceptedAtOnceWithTheSellersRateFrozen) {
  ActionResult taken = guardar_preventa(*app.store, order());
  ASSERT_TRUE(taken.ok) << taken.error;
  const std::string id(taken.extra.at("id").as_string());
  EXPECT_EQ(taken.extra.at("clienteId"), "c1");
  EXPECT_EQ(taken.extra.at("estado"), "pendiente");

  // A later change of the seller's rate leaves the order's own rate alone.
  ASSERT_TRUE(guardar_catalogo(*app.store, json::parse(R"({"vendedores":[
    {"id":"v1","nombre":"Ana","comision":8}]})")
                                               .as_object())
                  .ok);
  app.restart();
  json::object stored = read("preventas", id);
  EXPECT_EQ(stored.at("comision_pct"), 5) << "Ana, the signed-in user, is the catalog's ANA";
  // The line with quantity 0 is dropped and the detail is trimmed, so one of the two lines sent
  // remains.
  EXPECT_EQ(stored.at("lineas"), json::parse(R"([{"detalle":"Milanesa","cantidad":2,
    "precioCentavos":150000,"productoId":"p1"}])"));
  EXPECT_EQ(stored.at("descripcion"), "Milanesa");
  EXPECT_EQ(stored.at("total"), 270000);
  EXPECT_EQ(stored.at("subtotal"), 300000);
  EXPECT_EQ(stored.at("descuento_valor"), 10);
  EXPECT_EQ(stored.at("observaciones"), "tocar timbre");
  // The order asked for `ticket`, which is stored as `remito`; the next test shows that `factura`
  // is kept.
  EXPECT_EQ(stored.at("comprobante"), "remito");
  // With no seller on the order, the id is that of the signed-in user and not the catalog's `v1`,
  // even though the rate came from that entry.
  EXPECT_EQ(stored.at("vendedor_id"), app.store->user().usuario_id.c_str());
  EXPECT_EQ(stored.at("vendedor_nombre"), "Ana");
  EXPECT_EQ(stored.at("estado"), "pendiente");
  EXPECT_EQ(stored.at("aceptado_en"), now().c_str());
  EXPECT_EQ(stored.at("aceptado_por"), "Ana");
  EXPECT_EQ(stored.at("entrega_id"), "");
  EXPECT_EQ(stored.at("sync_state"), "insert");
}

TEST_F(TakingOrders, TheSellerNamedOnTheOrderEarnsItAndANewCustomerIsWrittenWithIt) {
  json::object arguments = order();
  arguments.erase("clienteId");
  // The latitude arrives as text and must be stored as the number -32.9, while the longitude is
  // null; neither stops the customer from being saved.
  arguments["clienteNuevo"] = json::parse(R"({"nombre":" Juan Gómez ","telefono":" 341 ",
    "modalidad":"cuenta_corriente","cuit":"20-12345678-6","latitud":"-32.9","longitud":null})");
  arguments["vendedorId"] = "v2";
  arguments["vendedorNombre"] = "  Carla Beatriz Fernández de la Torre y Olmos Ruiz  ";
  arguments["comprobante"] = "factura";
  ActionResult taken = guardar_preventa(*app.store, arguments);
  ASSERT_TRUE(taken.ok) << taken.error;
  // The id of the new customer comes back with the result, and the order must carry the same one,
  // which ties the two rows together.
  const std::string cliente_id(taken.extra.at("clienteId").as_string());
  app.restart();
  json::object cliente = read("clientes", cliente_id);
  EXPECT_EQ(cliente.at("nombre"), "Juan Gómez");
  EXPECT_EQ(cliente.at("modalidad"), "cuenta_corriente");
  EXPECT_EQ(cliente.at("latitud"), -32.9);
  EXPECT_EQ(cliente.at("sync_state"), "insert");
  json::object stored = read("preventas", taken.extra.at("id").as_string());
  EXPECT_EQ(stored.at("cliente_id"), cliente_id.c_str());
  EXPECT_EQ(stored.at("vendedor_id"), "v2");
  // The name is trimmed and then cut to 40 characters, ending inside "Olmos". The accented á
  // counts as one, though it takes two bytes in UTF-8.
  EXPECT_EQ(stored.at("vendedor_nombre"), "Carla Beatriz Fernández de la Torre y Ol");
  // Follows `vendedorId` to Carla's 7, although the name sent is longer than the catalog's and the
  // signed-in user is Ana.
  EXPECT_EQ(stored.at("comision_pct"), 7);
  EXPECT_EQ(stored.at("comprobante"), "factura");
}

TEST_F(TakingOrders, RefusalsComeInOrderAndWriteNothing) {
  // Several rows break two rules to fix the order of the answers: date before total, total before
  // lines, lines before customer. A total of 1500.5 or "270000" as text gets the same answer as 0.
  // " MARIA perez " matches the stored María Pérez, so names are compared without regard to case,
  // accents or outer spaces.
  const struct {
    const char* change;  // merged into a valid order
    std::string_view error;
  } cases[] = {
      {R"({"fecha":"","total":0})", "Falta la fecha."},
      {R"({"total":0,"lineas":[]})", "El total del pedido tiene que ser mayor a cero."},
      {R"({"total":1500.5})", "El total del pedido tiene que ser mayor a cero."},
      {R"({"total":"270000"})", "El total del pedido tiene que ser mayor a cero."},
      {R"({"lineas":[{"detalle":"Pollo","cantidad":0,"precioCentavos":90000},
                     {"detalle":"  ","cantidad":1,"precioCentavos":90000}],"clienteId":"x"})",
       "Agregue al menos un producto."},
      {R"({"clienteId":"x"})", "Seleccione un cliente."},
      {R"({"clienteId":""})", "Seleccione un cliente."},
      {R"({"clienteNuevo":{"nombre":"  "}})", "Falta el nombre del cliente."},
      {R"({"clienteNuevo":{"nombre":" MARIA perez "}})",
       "Ya hay un cliente con ese nombre. Elíjalo en la lista."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guardar_preventa(*app.store, test::merged(order(), c.change)).error, c.error)
        << c.change;
  }
  EXPECT_EQ(count("preventas"), 0u);
  // The one customer is the one from SetUp, so the refused `clienteNuevo` rows left nothing
  // behind.
  EXPECT_EQ(count("clientes"), 1u);
}

TEST_F(TakingOrders, ASecondSaveWhileOneRunsAndAUserWithoutDeliveriesAreTurnedAway) {
  {
    // Held to the end of the block, so the refusal after it comes from the role and not from the
    // lock.
    auto running = app.store->take_save_lock(SaveKind::preventa);
    EXPECT_EQ(guardar_preventa(*app.store, order()).error, AppStore::kBusy);
  }
  sign_in_as("compras");
  EXPECT_EQ(guardar_preventa(*app.store, order()).error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(count("preventas"), 0u);
  sign_in_as("ventas");
  EXPECT_TRUE(guardar_preventa(*app.store, order()).ok) << "the lock was released";
}

}  // namespace
}  // namespace quelvo::shell
