// "Confirmar y guardar": what reaches the store, the notice left for /hoy, the refusals the store
// answers, and a second press that must not save twice.
#include "delivery_fixture.h"
#include "shell/actions/user_actions.h"

namespace quelvo::test {
namespace {

// Works on the table contents as well as the page. The stored customer serves both as the one
// chosen for a delivery and as the name that a new customer clashes with.
class DeliverySaveTest : public DeliveryScreenTest {
 protected:
  void SetUp() override {
    DeliveryScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito","modalidad":"contrarreembolso"})");
  }

  // Goes through the steps as a person would, up to the summary.
  void fill_and_review(shell::Form typed, std::string_view estado, std::string_view cobrado = {},
                       std::string_view route = kNew) {
    app.render(route);
    send("entrega.escribir", typed, route);
    // "pagado" leads straight to the summary because the collected amount is the whole price. With
    // "falta_diferencia" the collected amount has to be sent for review before the summary opens.
    send("entrega.pago", {{"_valor", std::string(estado)}}, route);
    if (!cobrado.empty()) send("entrega.revisar", {{"cobrado", std::string(cobrado)}}, route);
    // A failed ASSERT leaves this helper but not the test that called it, so the error value is
    // printed to explain the failures that follow.
    ASSERT_EQ(value("paso"), "confirmar") << value("error");
  }

  // Copies the rows out in the order the table walks them.
  std::vector<boost::json::object> rows(std::string_view table) {
    std::vector<boost::json::object> out;
    app.tables->table(table).for_each(
        [&](const store::Row& row) { out.push_back(row.to_object()); });
    return out;
  }

  // to_number accepts an integer or a floating value that is exactly whole, and throws on anything
  // else, so a fraction of a cent cannot slip through rounded.
  static std::int64_t cents(const boost::json::object& row, std::string_view key) {
    return row.at(key).to_number<std::int64_t>();
  }
};

// Follows one delivery from the search text to the notice: a new customer, a partial result that
// needs its reason, and 600 collected out of 1.000. The spaces typed around the phone and the
// description must not reach the store.
TEST_F(DeliverySaveTest, ANewCustomerPartlyPaidIsSavedWithItsSplitAndTheNoticeWaitsOnHoy) {
  app.render(kNew);
  send("entrega.nuevo_cliente", {{"busqueda", "Kiosco Sol"}});
  send("entrega.resultado", {{"_valor", "parcial"}});
  fill_and_review({{"telefono", " 11 2222 "},
                   {"domicilio", "Calle 1"},
                   {"descripcion", " Queso x 2 "},
                   {"monto", "1.000,00"},
                   {"motivo", "Faltó un queso"}},
                  "falta_diferencia", "600,00");
  EXPECT_TRUE(shows(app.render(kNew), "<dt>Cliente</dt><dd>Kiosco Sol</dd>"));

  EXPECT_EQ(send("entrega.confirmar"), "/hoy");
  ASSERT_EQ(rows("entregas").size(), 1u);
  const boost::json::object entrega = rows("entregas")[0];
  EXPECT_EQ(entrega.at("descripcion"), "Queso x 2");
  EXPECT_EQ(entrega.at("fecha"), "2026-03-10");
  EXPECT_EQ(entrega.at("estado"), "falta_diferencia");
  EXPECT_EQ(entrega.at("resultado"), "parcial");
  EXPECT_EQ(entrega.at("motivo"), "Faltó un queso");
  EXPECT_EQ(cents(entrega, "monto_total"), 100000);
  EXPECT_EQ(cents(entrega, "monto_cobrado"), 60000);

  const auto customers = rows("clientes");
  // c1 was stored in SetUp, so the new customer is the second row, and the delivery must point to
  // the id that was given to it.
  ASSERT_EQ(customers.size(), 2u);
  EXPECT_EQ(customers[1].at("nombre"), "Kiosco Sol");
  EXPECT_EQ(customers[1].at("telefono"), "11 2222");
  EXPECT_EQ(entrega.at("cliente_id"), customers[1].at("id"));

  // The shares add up to the 60000 collected, not to the 100000 of the delivery, since money still
  // owed does not enter the accounts.
  std::int64_t split = 0;
  for (const auto& reparto : rows("repartos")) split += cents(reparto, "monto");
  EXPECT_EQ(split, 60000);

  // Saving empties the working values, so the repeated event has no summary to act on: it answers
  // no route and the count stays at one.
  EXPECT_TRUE(app.window.values.empty()) << "a late second press finds nothing to confirm";
  EXPECT_EQ(send("entrega.confirmar"), "");
  EXPECT_EQ(rows("entregas").size(), 1u);

  const std::string kSaved = "Entrega guardada. El importe cobrado se distribuyó en las cuentas.";
  EXPECT_TRUE(shows(app.render("/hoy"), kSaved));
  EXPECT_TRUE(shows(app.render("/hoy"), "Kiosco Sol"));
  // The notice goes away once /hoy has been shown and left.
  app.render("/");
  EXPECT_FALSE(shows(app.render("/hoy"), kSaved)) << "shown once";
}

// 10 % of 220000 is 22000, which leaves 198000. "pagado" takes that discounted total as collected,
// although no amount was typed for it.
TEST_F(DeliverySaveTest, TheDiscountAndTheChosenCustomerReachTheStore) {
  app.render(kNew);
  send("entrega.cliente", {{"_valor", "c1"}});
  fill_and_review({{"descripcion", "Yerba"},
                   {"monto", "2200"},
                   {"descuento_tipo", "porcentaje"},
                   {"descuento_valor", "10"}},
                  "pagado");
  EXPECT_EQ(send("entrega.confirmar"), "/hoy");
  const boost::json::object entrega = rows("entregas").at(0);
  EXPECT_EQ(entrega.at("cliente_id"), "c1");
  EXPECT_EQ(cents(entrega, "subtotal"), 220000);
  EXPECT_EQ(cents(entrega, "descuento"), 22000);
  EXPECT_EQ(entrega.at("descuento_tipo"), "porcentaje");
  EXPECT_EQ(cents(entrega, "monto_total"), 198000);
  EXPECT_EQ(cents(entrega, "monto_cobrado"), 198000);
  // Choosing an existing customer must not store another one.
  EXPECT_EQ(rows("clientes").size(), 1u);
}

// The values hold a customer, a description, an amount and a payment state, so the step is what
// stops the save. The event counts only while the step is "confirmar".
TEST_F(DeliverySaveTest, ConfirmingOutsideTheSummarySavesNothing) {
  app.render(kNew);
  send("entrega.escribir", {{"descripcion", "Yerba"}, {"monto", "100"}});
  app.window.values["cliente_id"] = "c1";
  app.window.values["estado"] = "pagado";
  for (std::string_view paso : {"datos", "falta"}) {
    app.window.values["paso"] = paso;
    EXPECT_EQ(send("entrega.confirmar"), "") << paso;
  }
  EXPECT_EQ(rows("entregas").size(), 0u);
}

// The form lets each of these through to the summary and the store refuses them on confirming. A
// refusal must answer no route, leave the step and the typed values alone and show its message on
// the page.
TEST_F(DeliverySaveTest, TheStoreRefusalShowsOnTheSummaryAndKeepsEverything) {
  const struct {
    std::string_view setup;  // an order to name, or a clash of names
    std::string_view message;
  } cases[] = {
      {"enviada", "La oficina todavía no aceptó ese pedido."},
      {"entregada", "Esa preventa ya se entregó."},
      {"cancelada", "Ese pedido está cancelado."},
      {"sin_motivo",
       "Anote el motivo de la diferencia, la devolución o la entrega que no se hizo."},
      {"mismo_nombre", "Ya hay un cliente con ese nombre. Elíjalo en la lista."},
  };
  for (const auto& c : cases) {
    std::string route(kNew);
    shell::Form typed = {{"descripcion", "Yerba"}, {"monto", "100"}};
    // Leaves the form of the previous case, so that its values and error do not carry over.
    app.render("/hoy");
    if (c.setup == "enviada" || c.setup == "entregada" || c.setup == "cancelada") {
      seed("preventas",
           R"({"id":"p-)" + std::string(c.setup) +
               R"(","cliente_id":"c1","descripcion":"Yerba","total":10000,"estado":")" +
               std::string(c.setup) + R"("})");
      route += "?preventa=p-" + std::string(c.setup);
    } else if (c.setup == "mismo_nombre") {
      app.render(route);
      // Written without the accent and in lower case on purpose: it still clashes with "Almacén
      // Don Tito".
      send("entrega.nuevo_cliente", {{"busqueda", "almacen don tito"}}, route);
    } else {
      app.render(route);
      send("entrega.resultado", {{"_valor", "devolucion"}}, route);
      app.window.values["cliente_id"] = "c1";
    }
    // A reason made of a space counts as no reason, and a return needs one.
    if (c.setup == "sin_motivo") typed["motivo"] = " ";
    fill_and_review(typed, "pagado", {}, route);
    EXPECT_EQ(send("entrega.confirmar", {}, route), "") << c.setup;
    EXPECT_EQ(value("error"), c.message);
    EXPECT_EQ(value("paso"), "confirmar");
    EXPECT_EQ(value("descripcion"), "Yerba");
    EXPECT_TRUE(shows(app.render(route), std::string(c.message)));
  }
  EXPECT_EQ(rows("entregas").size(), 0u);
}

// A complete delivery closes its order as "entregada"; a partial one and a return both leave it as
// "parcial".
TEST_F(DeliverySaveTest, AnAcceptedOrderTakesTheStateOfTheResult) {
  const struct {
    std::string_view resultado, motivo, estado;
  } cases[] = {{"completa", "", "entregada"},
               {"parcial", "Faltó uno", "parcial"},
               {"devolucion", "Volvió uno", "parcial"}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "p" + std::to_string(++n);
    seed("preventas", R"({"id":")" + id +
                          R"(","cliente_id":"c1","descripcion":"Yerba","total":10000,)"
                          R"("estado":"pendiente"})");
    const std::string route = std::string(kNew) + "?preventa=" + id;
    app.render("/hoy");
    // Opening the route fills customer, description and amount from the order, so the reason is
    // the one field left to type.
    app.render(route);
    send("entrega.resultado", {{"_valor", std::string(c.resultado)}}, route);
    fill_and_review({{"motivo", std::string(c.motivo)}}, "pagado", {}, route);
    EXPECT_EQ(send("entrega.confirmar", {}, route), "/hoy") << value("error");
    const store::Row* order = app.tables->table("preventas").get(id);
    // Stops here if the order is gone, because the pointer is used right after.
    ASSERT_NE(order, nullptr);
    const boost::json::object fields = order->to_object();
    EXPECT_EQ(fields.at("estado").as_string(), c.estado) << c.resultado;
    // The order must also keep the id of the delivery that fulfilled it.
    EXPECT_FALSE(fields.at("entrega_id").as_string().empty());
  }
}

}  // namespace
}  // namespace quelvo::test
