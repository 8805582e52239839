/*
 * Checks how an existing order moves between states: accepted, cancelled, or marked line by line
 * as prepared and checked. Each test seeds order `o1` directly in a chosen state, runs an action
 * on it and reads the row back. The tests fix which states each action allows, which users may run
 * it, and how the row's sync state and timestamps follow a change.
 */
#include <boost/json/parse.hpp>

#include "action_fixture.h"
#include "shell/actions/order_actions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;

class MovingOrders : public test::ActionTest {
 protected:
  // An empty `estado` leaves the field out of the row. `sync_state` matters because a change turns
  // `synced` into `update` but must keep `insert`.
  void seed_order(std::string_view estado, std::string_view sync_state = "synced") {
    json::object order = {{"id", "o1"},
                          {"cliente_id", "c1"},
                          {"lineas", json::parse(R"([{"detalle":"Milanesa","cantidad":2},
                                                     {"detalle":"Pollo","cantidad":1}])")}};
    if (!estado.empty()) order["estado"] = estado;
    seed("preventas", order, sync_state);
  }
  json::object order() { return read("preventas", "o1"); }
};

// Each action over each state: the state it leaves, or its refusal with the order untouched.
TEST_F(MovingOrders, AcceptingAndCancellingFollowTheOrdersState) {
  using Action = ActionResult (*)(AppStore&, std::string_view);
  // The empty `estado` row shows that an order without a state counts as already accepted.
  // Cancelling still works on `controlado` and `no_entregada`, but not once the order is `parcial`
  // or `entregada`.
  const struct {
    Action action;
    std::string_view estado;
    std::string_view after;  // empty: refused with `error`
    std::string_view error;
  } cases[] = {
      {aceptar_preventa, "enviada", "pendiente", ""},
      {aceptar_preventa, "pendiente", "", "Este pedido ya fue aceptado."},
      {aceptar_preventa, "", "", "Este pedido ya fue aceptado."},
      {aceptar_preventa, "entregada", "", "Ese pedido ya se entregó."},
      {aceptar_preventa, "cancelada", "", "Ese pedido está cancelado."},
      {cancelar_preventa, "enviada", "cancelada", ""},
      {cancelar_preventa, "controlado", "cancelada", ""},
      {cancelar_preventa, "no_entregada", "cancelada", ""},
      {cancelar_preventa, "parcial", "", "Ese pedido ya salió a la entrega."},
      {cancelar_preventa, "entregada", "", "Ese pedido ya salió a la entrega."},
  };
  for (const auto& c : cases) {
    seed_order(c.estado);
    const json::object before = order();
    ActionResult result = c.action(*app.store, "o1");
    if (c.after.empty()) {
      EXPECT_EQ(result.error, c.error) << c.estado;
      // The whole object is compared, so a refusal may not touch the timestamp or the sync state
      // either.
      EXPECT_EQ(order(), before) << c.estado;
      continue;
    }
    ASSERT_TRUE(result.ok) << c.estado << ": " << result.error;
    // `data()` can be read as a C string here because each view covers a whole literal, which ends
    // in a null character.
    EXPECT_EQ(order().at("estado"), c.after.data()) << c.estado;
    EXPECT_EQ(order().at("sync_state"), "update") << c.estado;
    EXPECT_EQ(order().at("updated_at"), now().c_str()) << c.estado;
  }
  EXPECT_EQ(aceptar_preventa(*app.store, "nada").error, "No se encontró el pedido.");
  EXPECT_EQ(cancelar_preventa(*app.store, "nada").error, "No se encontró el pedido.");
}

TEST_F(MovingOrders, AcceptingRecordsWhoAndWhenAndANewOrderStaysNew) {
  seed_order("enviada", "insert");
  ASSERT_TRUE(aceptar_preventa(*app.store, "o1").ok);
  app.restart();
  EXPECT_EQ(order().at("aceptado_por"), "Ana");
  EXPECT_EQ(order().at("aceptado_en"), now().c_str());
  EXPECT_EQ(order().at("sync_state"), "insert") << "never sent, so still an insert";
}

TEST_F(MovingOrders, WhoMayMoveAnOrder) {
  seed_order("enviada");
  sign_in_as("compras");
  for (auto action : {aceptar_preventa, cancelar_preventa})
    EXPECT_EQ(action(*app.store, "o1").error, "Esta acción no corresponde a su usuario.");
  // The order is `enviada` and no marks are given, both of which would be refused for other
  // reasons, so this also shows that the user is checked first.
  EXPECT_EQ(marcar_preparacion(*app.store, "o1", {}, false).error,
            "Esta acción no corresponde a su usuario.");
  sign_in_as("mixto", {"administracion"});  // facturas and cobros
  EXPECT_TRUE(aceptar_preventa(*app.store, "o1").ok);
  // The line above left the order `pendiente`, so this also covers cancelling an accepted order.
  EXPECT_TRUE(cancelar_preventa(*app.store, "o1").ok);
}

TEST_F(MovingOrders, EveryLineIsPreparedOrNotedBeforeTheOrderMovesOn) {
  seed_order("pendiente");
  const json::object before = order();
  // One mark for two lines leaves Pollo without an answer, so the whole call is refused.
  EXPECT_EQ(
      marcar_preparacion(*app.store, "o1", json::parse(R"([{"preparado":true}])").as_array(), false)
          .error,
      "Marque cada producto o anote el faltante.");
  // The text "true" does not count as the boolean, and with no `faltante` to explain it the second
  // line is still open.
  EXPECT_EQ(marcar_preparacion(
                *app.store, "o1",
                json::parse(R"([{"preparado":true},{"preparado":"true"}])").as_array(), false)
                .error,
            "Marque cada producto o anote el faltante.");
  EXPECT_EQ(order(), before);

  // Marks pair with lines by position: the first goes to Milanesa, the second to Pollo. A line
  // that is not prepared passes when its `faltante` has text, which is stored trimmed.
  const json::array marcas =
      json::parse(R"([{"preparado":true},{"preparado":false,"faltante":"  sin stock  "}])")
          .as_array();
  // The last argument picks the resulting state: `true` gives `controlado`, `false` gives
  // `preparado`.
  ASSERT_TRUE(marcar_preparacion(*app.store, "o1", marcas, true).ok);
  app.restart();
  EXPECT_EQ(order().at("estado"), "controlado");
  // The marks are added to each line beside its existing fields, and a prepared line gets an empty
  // `faltante`.
  EXPECT_EQ(order().at("lineas"), json::parse(R"([
    {"detalle":"Milanesa","cantidad":2,"preparado":true,"faltante":""},
    {"detalle":"Pollo","cantidad":1,"preparado":false,"faltante":"sin stock"}])"));
  EXPECT_EQ(order().at("sync_state"), "update");

  ASSERT_TRUE(marcar_preparacion(*app.store, "o1", marcas, false).ok);
  EXPECT_EQ(order().at("estado"), "preparado") << "a checked order can go back to prepared";
}

// The marks are empty although the order has two lines, yet the answer is about the state, so the
// state is checked before the marks.
TEST_F(MovingOrders, OnlyOrdersToPrepareAreMarked) {
  for (std::string_view estado : {"enviada", "entregada", "cancelada", "parcial"}) {
    seed_order(estado);
    EXPECT_EQ(marcar_preparacion(*app.store, "o1", {}, false).error,
              "Ese pedido no está para armar.")
        << estado;
  }
  EXPECT_EQ(marcar_preparacion(*app.store, "nada", {}, false).error, "No se encontró el pedido.");
}

}  // namespace
}  // namespace quelvo::shell
