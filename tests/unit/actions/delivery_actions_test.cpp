/*
 * Exercises guardar_entrega, which checks its arguments in a fixed order and then stores a
 * delivery, with a new customer if one is given, the split of what was collected, and the new
 * state of the linked order. Each test takes one valid paid delivery and lays a small JSON patch
 * over it, so that the patch shows the whole difference. The writes have to succeed or fail
 * together, and a lock keeps two saves from overlapping. guardar_cobro appears once, because it
 * refuses bad percentages in the same way.
 */
#include "shell/actions/delivery_actions.h"

#include <gtest/gtest.h>

#include "money_fixture.h"
#include "shell/actions/collection_actions.h"

namespace quelvo::test {
namespace {

// A paid delivery of $ 4.500,00 to the known customer; cases change it field by field.
constexpr std::string_view kPaid =
    R"({"fecha":"2026-03-10","clienteId":"c1","descripcion":" Yerba 1 kg x 10 ",)"
    R"("montoTotal":450000,"estado":"pagado","resultado":"completa","montoCobrado":450000})";

// The paid delivery with `patch` laid over it; a patch key starting with "~" removes that field.
json::object delivery(std::string_view patch = "{}") {
  // Parsed anew on each call, so a patch cannot carry over into the next case.
  json::object arguments = args(kPaid);
  for (const auto& field : args(patch)) {
    const std::string_view key(field.key().data(), field.key().size());
    // {"~fecha":0} erases `fecha`, and the 0 is ignored. The mark is needed because a null in the
    // patch would store a null, which is not the same as a field that was not sent.
    if (key.starts_with("~"))
      arguments.erase(key.substr(1));
    else
      arguments[key] = field.value();
  }
  return arguments;
}

// Adds orders in the different states to what the base fixture prepares, so a test can pick the
// one its case needs by id.
class DeliveryActionsTest : public MoneyActionsTest {
 protected:
  void SetUp() override {
    MoneyActionsTest::SetUp();
    // Two orders are pending because a delivery changes the state of the order it fulfils, and the
    // test of linked orders needs a fresh one for each of its cases.
    const std::pair<const char*, const char*> orders[] = {
        {"p-entregada", "entregada"}, {"p-enviada", "enviada"},     {"p-cancelada", "cancelada"},
        {"p-pendiente", "pendiente"}, {"p-preparado", "preparado"}, {"p-controlado", "controlado"},
        {"p-parcial", "parcial"},     {"p-otra", "pendiente"}};
    // The old date, the "synced" mark and the empty delivery id make it plain afterwards whether
    // an order was written to.
    for (const auto& [id, estado] : orders)
      app.tables->table("preventas")
          .put({{"id", id},
                {"cliente_id", "c1"},
                {"estado", estado},
                {"entrega_id", ""},
                {"updated_at", "2026-01-01T00:00:00.000Z"},
                {"sync_state", "synced"}});
  }
};

TEST_F(DeliveryActionsTest, RefusalsAnswerInOrderAndWriteNothing) {
  // Cases with two faults fix the order: description before date, date before customer, customer
  // before order, and the state of the order before the reason for a partial delivery. Amounts
  // must be whole numbers, so 4500.5 and "450000" are refused. The repeated customer name is found
  // despite its capitals and outer blanks, and although `clienteId` is still c1 in that case: the
  // new customer is looked at first.
  const struct {
    std::string_view patch;
    std::string_view message;
  } cases[] = {
      {R"({"descripcion":"   ","~fecha":0,"clienteId":"c9"})", "Falta la descripción."},
      {R"({"montoTotal":4500.5,"montoCobrado":4500.5})", "El monto tiene que ser mayor a cero."},
      {R"({"montoTotal":"450000"})", "El monto tiene que ser mayor a cero."},
      {R"({"~montoTotal":0})", "El monto tiene que ser mayor a cero."},
      {R"({"montoTotal":-450000,"montoCobrado":-450000})", "El monto tiene que ser mayor a cero."},
      {R"({"montoCobrado":400000})", "Si está pagado, se cobra el total."},
      {R"({"montoCobrado":"450000"})", "Si está pagado, se cobra el total."},
      {R"({"estado":"no_abono","montoCobrado":5})", "Si no abonó, lo cobrado queda en cero."},
      {R"({"estado":"no_abono","~montoCobrado":0})", "Si no abonó, lo cobrado queda en cero."},
      {R"({"estado":"falta_diferencia","montoCobrado":1000.5})",
       "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {R"({"estado":"falta_diferencia","montoCobrado":450000})",
       "Lo cobrado tiene que ser mayor a cero y menor que el total."},
      {R"({"estado":"Pagado"})", "Seleccione si pagó, si falta una diferencia o si no abonó."},
      {R"({"~fecha":0,"clienteId":"c9"})", "Falta la fecha."},
      {R"({"fecha":20260310})", "Falta la fecha."},
      {R"({"~clienteId":0,"clienteNuevo":{"nombre":"  ","modalidad":"contrarreembolso"}})",
       "Falta el nombre del cliente."},
      {R"({"~clienteId":0,"clienteNuevo":{"nombre":"Kiosco Sol","modalidad":""}})",
       "Seleccione la modalidad de pago."},
      {R"({"clienteNuevo":{"nombre":" ALMACEN don tito ","modalidad":"contrarreembolso"}})",
       "Ya hay un cliente con ese nombre. Elíjalo en la lista."},
      {R"({"~clienteId":0})", "Seleccione un cliente."},
      {R"({"clienteId":1})", "Seleccione un cliente."},
      {R"({"clienteId":"c9","preventaId":"p-entregada"})", "No se encontró el cliente."},
      {R"({"preventaId":"p-entregada","resultado":"parcial"})", "Esa preventa ya se entregó."},
      {R"({"preventaId":"p-enviada"})", "La oficina todavía no aceptó ese pedido."},
      {R"({"preventaId":"p-cancelada"})", "Ese pedido está cancelado."},
      {R"({"resultado":"no_realizada","motivo":"Cerrado"})",
       "Si no se entregó, lo cobrado queda en cero."},
      {R"({"resultado":"devolucion","motivo":"   "})",
       "Anote el motivo de la diferencia, la devolución o la entrega que no se hizo."},
  };
  // One snapshot serves for all the cases, so a write made by any of them shows up in the
  // comparison after the loop.
  const auto before = filas();
  for (const auto& c : cases) {
    const shell::ActionResult result = shell::guardar_entrega(*app.store, delivery(c.patch));
    EXPECT_FALSE(result.ok) << c.patch;
    // The exact text is compared, since a case refused for another reason would also have `ok`
    // false.
    EXPECT_EQ(result.error, c.message) << c.patch;
  }
  EXPECT_EQ(filas(), before);
  EXPECT_EQ(app.tables->table("entregas").count(), 0u);
  EXPECT_EQ(app.tables->table("repartos").count(), 0u);
}

// The arguments are the valid ones, so the user's role is the only ground left for refusing.
TEST_F(DeliveryActionsTest, OnlyAUserWithDeliveriesMayRecordOne) {
  app.store->sign_in({"compras", "u2", "Carlos", {}});
  EXPECT_EQ(shell::guardar_entrega(*app.store, delivery()).error,
            "Esta acción no corresponde a su usuario.");
  EXPECT_EQ(app.tables->table("entregas").count(), 0u);
}

// No discount is sent, so the subtotal equals the total and the discount fields take their empty
// values. The description loses its outer blanks.
TEST_F(DeliveryActionsTest, APaidDeliveryIsStoredWithItsFourSplitRows) {
  const shell::ActionResult result = shell::guardar_entrega(*app.store, delivery());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.extra.at("clienteId"), "c1");
  const std::string id(result.extra.at("entregaId").as_string());
  // The stamp is asked for after the save and compared with the stored one, so the test needs a
  // clock that gives the same value to both.
  const std::string now = now_stamp();
  ASSERT_EQ(stored("entregas").size(), 1u);
  // Comparing the serialised text fixes the order of the fields as well as their values; comparing
  // the objects would let a change of order pass.
  EXPECT_EQ(json::serialize(stored("entregas")[0]),
            R"({"id":")" + id +
                R"(","fecha":"2026-03-10","cliente_id":"c1","descripcion":"Yerba 1 kg x 10",)"
                R"("monto_total":450000,"subtotal":450000,"descuento":0,"descuento_tipo":"",)"
                R"("preventa_id":"","estado":"pagado","resultado":"completa","motivo":"",)"
                R"("monto_cobrado":450000,"updated_at":")" +
                now + R"(","sync_state":"insert"})");
  // 450000 at a quarter for each account is 112500, with no cent left over.
  const auto splits = splits_of(id);
  ASSERT_EQ(splits.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    json::object row = splits[n - 1];
    // The id is made during the save and cannot be known beforehand. Its length is checked, the 36
    // characters of a UUID in text form, and then a fixed word replaces it so that the rest can be
    // compared literally.
    EXPECT_EQ(row.at("id").as_string().size(), 36u);
    row["id"] = "nuevo";
    EXPECT_EQ(json::serialize(row), R"({"id":"nuevo","origen_tipo":"entrega","origen_id":")" + id +
                                        R"(","cuenta":)" + std::to_string(n) +
                                        R"(,"monto":112500,"updated_at":")" + now +
                                        R"(","sync_state":"insert"})");
  }
  app.restart();
  // After the restart the row has to give the very same text, field order included.
  EXPECT_EQ(app.tables->table("entregas").get(id)->to_json(),
            json::serialize(stored("entregas")[0]));
  EXPECT_EQ(app.tables->table("repartos").where("origen_id").equals(id.c_str()).count(), 4u);
}

// The shares always add up to what was collected; the cents a split leaves over go to account 1.
TEST_F(DeliveryActionsTest, TheSplitAddsUpToWhatWasCollected) {
  // Each share is cut down to whole cents before the rest is handed out. 100001 at 40/30/20/10
  // gives 40000, 30000, 20000 and 10000, which leaves one cent, so account 1 gets 40001. 100 at
  // 33.33 gives 33 three times and 0 for the last account, and account 1 ends with 34. A share of
  // zero still has its row, whereas collecting nothing produces no rows at all.
  const struct {
    std::array<double, 4> percentages;
    std::string_view patch;
    std::vector<std::int64_t> shares;
  } cases[] = {
      {{25, 25, 25, 25}, R"({"montoTotal":1001,"montoCobrado":1001})", {251, 250, 250, 250}},
      {{33.33, 33.33, 33.33, 0.01},
       R"({"montoTotal":500,"estado":"falta_diferencia","montoCobrado":100})",
       {34, 33, 33, 0}},
      {{33.33, 33.33, 33.34, 0}, R"({"montoTotal":1000,"montoCobrado":1000})", {334, 333, 333, 0}},
      {{40, 30, 20, 10},
       R"({"montoTotal":450000,"estado":"falta_diferencia","montoCobrado":100001})",
       {40001, 30000, 20000, 10000}},
      {{25, 25, 25, 25}, R"({"estado":"no_abono","montoCobrado":0})", {}},
  };
  for (const auto& c : cases) {
    const auto [a, b, cc, d] = c.percentages;
    // Set before the save, because the split uses the percentages in force at that moment.
    set_percentages(a, b, cc, d);
    const shell::ActionResult result = shell::guardar_entrega(*app.store, delivery(c.patch));
    ASSERT_TRUE(result.ok) << c.patch << " " << result.error;
    // The deliveries of earlier cases are still stored, so the rows are picked by the id this save
    // returned.
    EXPECT_EQ(shares(splits_of(result.extra.at("entregaId").as_string())), c.shares) << c.patch;
  }
}

// 25/25/25/24.99 cannot split money: collections and paid deliveries are refused, a delivery that
// collected nothing is not.
TEST_F(DeliveryActionsTest, PercentagesNotAddingUpRefuseOnlyWhatMustBeSplit) {
  // The sum is 99.99, one hundredth short, and that is enough to refuse.
  set_percentages(25, 25, 25, 24.99);
  const std::string refusal =
      "Los porcentajes de las cuentas no suman 100%. Informe al administrador.";
  EXPECT_EQ(shell::guardar_entrega(*app.store, delivery()).error, refusal);
  // A single cent collected already calls for a split, so a partly paid delivery is refused as
  // well.
  EXPECT_EQ(shell::guardar_entrega(*app.store, delivery(R"({"estado":"falta_diferencia",)"
                                                        R"("montoCobrado":1})"))
                .error,
            refusal);
  EXPECT_EQ(shell::guardar_cobro(*app.store, args(R"({"clienteId":"c1","fecha":"2026-03-10",)"
                                                  R"("monto":1000})"))
                .error,
            refusal);
  EXPECT_EQ(app.tables->table("entregas").count(), 0u);
  // Accepted under the same percentages, and it leaves a delivery without split rows, as the two
  // checks below confirm.
  EXPECT_TRUE(
      shell::guardar_entrega(*app.store, delivery(R"({"estado":"no_abono","montoCobrado":0})")).ok);
  EXPECT_EQ(stored("entregas").size(), 1u);
  EXPECT_TRUE(stored("repartos").empty());
}

TEST_F(DeliveryActionsTest, ANewCustomerIsCreatedOnceWithTheDelivery) {
  // `clienteId` is removed so that the customer can only come from `clienteNuevo`. Latitude is
  // sent as text and longitude as null, to follow both through to the stored record.
  const json::object nuevo = delivery(
      R"({"~clienteId":0,"clienteNuevo":{"nombre":"  Kiosco Sol ","telefono":" 351 555 ",)"
      R"("modalidad":"cuenta_corriente","domicilio":" Av. Colón 1234 ","latitud":"-31.41",)"
      R"("longitud":null,"referencia":" Portón verde ","observacion":" Abre a las 9 "}})");
  const shell::ActionResult result = shell::guardar_entrega(*app.store, nuevo);
  ASSERT_TRUE(result.ok) << result.error;
  const std::string cliente(result.extra.at("clienteId").as_string());
  ASSERT_EQ(stored("clientes").size(), 2u);
  // The texts are stored without outer blanks, the latitude "-31.41" becomes a number, and the
  // null longitude stays null. The known customer holds the first place, so the new one is at
  // index 1.
  EXPECT_EQ(stored("clientes")[1],
            args(R"({"id":")" + cliente +
                 R"(","nombre":"Kiosco Sol","telefono":"351 555","modalidad":"cuenta_corriente",)"
                 R"("domicilio":"Av. Colón 1234","latitud":-31.41,"longitud":null,)"
                 R"("referencia":"Portón verde","observacion":"Abre a las 9",)"
                 R"("updated_at":")" +
                 now_stamp() + R"(","sync_state":"insert"})"));
  EXPECT_EQ(stored("entregas")[0].at("cliente_id"), cliente.c_str());
  // The first save has already stored Kiosco Sol, so sending the same arguments again meets the
  // check on repeated names. This keeps a repeated request from creating the customer and the
  // delivery twice.
  EXPECT_EQ(shell::guardar_entrega(*app.store, nuevo).error,
            "Ya hay un cliente con ese nombre. Elíjalo en la lista.");
  EXPECT_EQ(stored("clientes").size(), 2u);
}

// The order a delivery fulfils takes the state the result gives it and the delivery's id; an order
// that is not found is no obstacle and nothing is written for it.
TEST_F(DeliveryActionsTest, TheLinkedOrderFollowsTheResult) {
  // A complete delivery leaves the order "entregada", and so does a result that is not recognised;
  // "parcial" and "devolucion" both lead to "parcial", and "no_realizada" to "no_entregada". That
  // last one has to collect nothing or it would be refused. Each case has its own order, since one
  // already "entregada" cannot be delivered again.
  const struct {
    std::string_view patch;
    std::string_view order;
    std::string_view state;
  } cases[] = {
      {R"({"preventaId":"p-pendiente"})", "p-pendiente", "entregada"},
      {R"({"preventaId":"p-preparado","resultado":"parcial","motivo":"Faltó aceite"})",
       "p-preparado", "parcial"},
      {R"({"preventaId":"p-controlado","resultado":"devolucion","motivo":"Vencido"})",
       "p-controlado", "parcial"},
      {R"({"preventaId":"p-parcial","resultado":"no_realizada","motivo":"Cerrado",)"
       R"("estado":"no_abono","montoCobrado":0})",
       "p-parcial", "no_entregada"},
      {R"({"preventaId":"p-otra","resultado":"otra cosa"})", "p-otra", "entregada"},
  };
  for (const auto& c : cases) {
    const shell::ActionResult result = shell::guardar_entrega(*app.store, delivery(c.patch));
    ASSERT_TRUE(result.ok) << c.patch << " " << result.error;
    const json::object order = app.tables->table("preventas").get(c.order)->to_object();
    // data() is used as a C string here, which works because these views cover whole string
    // literals and so end in a null character.
    EXPECT_EQ(order.at("estado"), c.state.data()) << c.patch;
    EXPECT_EQ(order.at("entrega_id"), result.extra.at("entregaId")) << c.patch;
    EXPECT_EQ(order.at("sync_state"), "update") << c.patch;
    EXPECT_EQ(order.at("updated_at"), now_stamp().c_str()) << c.patch;
    // The delivery just saved is the last one stored, and it has to point back to the order, so
    // the link can be followed from both sides.
    EXPECT_EQ(stored("entregas").back().at("preventa_id"), c.order.data()) << c.patch;
  }
  const auto orders_before = stored("preventas");
  ASSERT_TRUE(shell::guardar_entrega(*app.store, delivery(R"({"preventaId":"p-borrada"})")).ok);
  EXPECT_EQ(stored("preventas"), orders_before);
  // The delivery keeps the order id it was sent even though no such order was found.
  EXPECT_EQ(stored("entregas").back().at("preventa_id"), "p-borrada");
}

TEST_F(DeliveryActionsTest, ASecondSaveWhileOneIsRunningIsRefused) {
  {
    // Held by hand to stand for a save in progress. The inner block matters: the lock is given
    // back when `running` goes out of scope, before the saves below.
    const auto running = app.store->take_save_lock(shell::SaveKind::entrega);
    ASSERT_TRUE(running);
    EXPECT_EQ(shell::guardar_entrega(*app.store, delivery()).error,
              "Aguarde un momento. Se está guardando.");
    EXPECT_TRUE(stored("entregas").empty());
  }
  // A refused save has to release the lock too. If it kept it, the valid save on the next line
  // would be told to wait.
  EXPECT_FALSE(shell::guardar_entrega(*app.store, delivery(R"({"descripcion":""})")).ok);
  EXPECT_TRUE(shell::guardar_entrega(*app.store, delivery()).ok) << "the lock is free again";
}

// The store's transaction makes the action all or nothing: a write failing on the third split row
// leaves neither the new customer, nor the delivery, nor any split row, nor the order's new state,
// in the file or in memory, and a later save goes through.
TEST_F(DeliveryActionsTest, AWriteFailingHalfwayLeavesNothingBehind) {
  // The count is taken before each insert: the first row sees 0 and the second sees 1, so both
  // pass, and the third sees 2 and aborts. By then part of the split is written, which is the
  // halfway point the test needs.
  run_sql(
      "CREATE TRIGGER tercer_reparto BEFORE INSERT ON filas WHEN NEW.tabla = 'repartos' AND "
      "(SELECT count(*) FROM filas WHERE tabla = 'repartos') >= 2 "
      "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  app.restart();
  const auto before = filas();
  // A new customer and a linked order together make the save touch four tables, so that each has
  // something to undo.
  const json::object arguments = delivery(
      R"({"~clienteId":0,"clienteNuevo":{"nombre":"Kiosco Sol","modalidad":"contrarreembolso"},)"
      R"("preventaId":"p-pendiente"})");
  const shell::ActionResult failed = shell::guardar_entrega(*app.store, arguments);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("disco lleno"), std::string::npos) << failed.error;
  EXPECT_EQ(filas(), before);
  // These look at the running store, before the restart; the counts after it show that the file
  // holds nothing of the failed save either.
  EXPECT_EQ(app.tables->table("clientes").count(), 1u);
  EXPECT_EQ(app.tables->table("entregas").count(), 0u);
  EXPECT_EQ(app.tables->table("repartos").count(), 0u);
  EXPECT_EQ(app.tables->table("preventas").get("p-pendiente")->to_object().at("estado"),
            "pendiente");
  app.restart();
  EXPECT_EQ(app.tables->table("entregas").count(), 0u);
  EXPECT_EQ(app.tables->table("repartos").count(), 0u);

  run_sql("DROP TRIGGER tercer_reparto");
  app.restart();
  // The same arguments go through now, which also proves that the failed save left no customer
  // behind: a remaining Kiosco Sol would be refused as a repeated name.
  ASSERT_TRUE(shell::guardar_entrega(*app.store, arguments).ok);
  EXPECT_EQ(stored("repartos").size(), 4u);
}

}  // namespace
}  // namespace quelvo::test
