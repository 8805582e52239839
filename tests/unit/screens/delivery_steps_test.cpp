// The delivery form's own checks, step by step: which message each refusal shows, where each
// payment button leads, and how "Volver" and "Volver a revisar" step back.
#include "delivery_fixture.h"

namespace quelvo::test {
namespace {

// A form that passes every check: a known customer, a description and $ 4.500,00.
constexpr std::string_view kReady =
    R"({"cliente_id":"c1","descripcion":"Yerba 1 kg x 10","monto":"4500"})";

// Tests start on a form that would be accepted as it stands, so a refusal comes from the field the
// test changes and not from one it forgot to fill.
class DeliveryStepsTest : public DeliveryScreenTest {
 protected:
  void SetUp() override {
    DeliveryScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito","modalidad":"contrarreembolso"})");
    // The customer has to be in the store before the form is opened, because kReady refers to it
    // by the id c1.
    ready();
  }

  // A fresh form that passes every check, with `patch` laid over it.
  std::string ready(std::string_view patch = "{}") {
    // Values left by an earlier case would otherwise stay under the patch: a discount typed in one
    // row of a table would still be there in the next. The patch goes on in a second opening, so
    // it overrides kReady field by field.
    app.window.values.clear();
    open_with(kReady);
    return open_with(patch);
  }
};

TEST_F(DeliveryStepsTest, ChoosingAPaymentStateChecksTheFormInOrder) {
  // Rows that break several fields at once pin the order of the checks: the date comes before the
  // description and the amount, the customer before the description, the description before the
  // amount, and the amount before the discount. The percentage rows sit on the edges: 0 and 100,01
  // are out of range, while 100 is in range but leaves nothing to pay, so it gets the other
  // message. The fixed discount of 5000 is larger than the 4500 of the form and ends in that same
  // message.
  const struct {
    std::string_view values;
    std::string_view message;
  } cases[] = {
      {R"({"fecha":"","descripcion":"","monto":""})", "Falta la fecha."},
      {R"({"creando":true,"nombre":"  ","descripcion":""})", "Falta el nombre del cliente."},
      {R"({"creando":true,"nombre":"Kiosco Sol","modalidad":""})",
       "Seleccione la modalidad de pago."},
      {R"({"cliente_id":"","descripcion":""})", "Seleccione un cliente o registre uno nuevo."},
      {R"({"descripcion":"   ","monto":""})", "Falta la descripción."},
      {R"({"monto":""})", "Revise el monto. Utilice números, por ejemplo 4500 o 4500,50."},
      {R"({"monto":"4,500,00"})", "Revise el monto. Utilice números, por ejemplo 4500 o 4500,50."},
      {R"({"monto":"-20"})", "El monto tiene que ser mayor a cero."},
      {R"({"monto":"0","descuento_tipo":"porcentaje","descuento_valor":"0"})",
       "El monto tiene que ser mayor a cero."},
      {R"({"descuento_tipo":"porcentaje","descuento_valor":"0"})",
       "El porcentaje tiene que ser mayor a cero y hasta 100."},
      {R"({"descuento_tipo":"porcentaje","descuento_valor":"100,01"})",
       "El porcentaje tiene que ser mayor a cero y hasta 100."},
      {R"({"descuento_tipo":"importe","descuento_valor":"abc"})",
       "El importe del descuento tiene que ser mayor a cero."},
      {R"({"descuento_tipo":"porcentaje","descuento_valor":"100"})",
       "El descuento deja el pedido en cero."},
      {R"({"descuento_tipo":"importe","descuento_valor":"5000"})",
       "El descuento deja el pedido en cero."},
  };
  for (const auto& c : cases) {
    ready(c.values);
    send("entrega.pago", {{"_valor", "pagado"}});
    EXPECT_EQ(value("error"), c.message) << c.values;
    // A refusal must also keep the form on its first step, so the message alone is not enough.
    EXPECT_EQ(value("paso"), "datos") << c.values;
    EXPECT_TRUE(shows(app.render(kNew), std::string(c.message))) << "shown in the banner";
  }
}

TEST_F(DeliveryStepsTest, EachPaymentButtonLeadsToItsStep) {
  // Full payment and no payment need no further figure and go straight to the confirmation. A
  // partial payment first needs the step where the collected amount is typed.
  const struct {
    std::string_view estado;
    std::string_view paso;
  } cases[] = {{"pagado", "confirmar"}, {"falta_diferencia", "falta"}, {"no_abono", "confirmar"}};
  for (const auto& c : cases) {
    // The form is valid but carries a message from an earlier refusal, so the empty error below
    // shows that it was cleared and not merely never set.
    ready(R"({"error":"Falta la fecha."})");
    send("entrega.pago", {{"_valor", std::string(c.estado)}});
    EXPECT_EQ(value("paso"), c.paso) << c.estado;
    EXPECT_EQ(value("estado"), c.estado);
    EXPECT_EQ(value("error"), "") << "a passing check clears the old message";
  }
}

TEST_F(DeliveryStepsTest, TypedFieldsTravelWithTheEventAndAreCheckedAsSent) {
  // The values sent with the button replace the ones in the window before the check runs. The
  // window holds a good description here, and the blank one in the event is what gets refused.
  send("entrega.pago", {{"_valor", "pagado"}, {"descripcion", " "}, {"monto", "4500"}});
  EXPECT_EQ(value("error"), "Falta la descripción.");
  EXPECT_EQ(value("descripcion"), " ") << "what was typed stays";
  // This goes on from the refused form without resetting it. The dot in 4.500 groups thousands, so
  // the amount is four thousand five hundred and not four and a half.
  send("entrega.pago", {{"_valor", "pagado"}, {"descripcion", "Yerba"}, {"monto", "4.500"}});
  EXPECT_EQ(value("paso"), "confirmar");
  EXPECT_TRUE(shows(app.render(kNew), "$ 4.500,00"));
}

TEST_F(DeliveryStepsTest, ADeliveryNotMadeOffersOnlySavingWithoutPaymentAndNeedsAReason) {
  // The patch is laid over the valid form from SetUp, so the result is what changes the buttons on
  // offer.
  std::string html = open_with(R"({"resultado":"no_realizada"})");
  EXPECT_TRUE(shows(html, "Guardar sin cobro"));
  EXPECT_TRUE(shows(html, "No se dejó mercadería"));
  EXPECT_FALSE(shows(html, "Se cobró el total"));
  EXPECT_TRUE(shows(html, "Qué faltó, qué volvió o por qué no se entregó"));

  // A reason made of spaces counts as missing. With a real reason the delivery goes to the
  // confirmation as unpaid, with nothing collected, although the form still holds an amount of
  // 4500.
  send("entrega.sin_cobro", {{"motivo", "  "}});
  EXPECT_EQ(value("error"), "Anote por qué no se entregó.");
  send("entrega.sin_cobro", {{"motivo", "Local cerrado"}});
  EXPECT_EQ(value("paso"), "confirmar");
  html = app.render(kNew);
  EXPECT_TRUE(shows(html, "<dt>Estado</dt><dd>No abonó</dd>"));
  EXPECT_TRUE(shows(html, "<dt>Cobrado</dt><dd>$ 0,00</dd>"));
}

TEST_F(DeliveryStepsTest, TheCollectedPartMustLieBetweenZeroAndTheTotal) {
  // Text that is not a number and a number outside the range get different messages. This one is
  // for amounts that were read correctly but are not strictly between zero and the total.
  const std::string kBetween =
      "El importe cobrado tiene que ser mayor a cero y menor que el total. Si pagó el total, "
      "seleccione Pagado.";
  // The total is 4500, so 0 and 4500 test the two excluded ends and 4500,01 is one cent past the
  // upper one. The valid 600 leaves 4500 - 600 = 3900 owing. Keep it last: the summary checked
  // after the loop is the state this row leaves behind.
  const struct {
    std::string_view cobrado;
    std::string message;
    std::string_view help;
  } cases[] = {
      {"", "Ingrese el importe cobrado.", "Tiene que ser mayor a cero y menor que el total."},
      {"diez", "Ingrese el importe cobrado.", "Tiene que ser mayor a cero y menor que el total."},
      {"0", kBetween, "Tiene que ser mayor a cero y menor que el total."},
      {"4500", kBetween, "Tiene que ser mayor a cero y menor que el total."},
      {"4500,01", kBetween, "Tiene que ser mayor a cero y menor que el total."},
      {"600", "", "Falta $ 3.900,00"},
  };
  for (const auto& c : cases) {
    ready();
    send("entrega.pago", {{"_valor", "falta_diferencia"}});
    ASSERT_EQ(value("paso"), "falta");
    // The hint under the field follows the typing, before any review. The review event below
    // carries no fields, so it checks the amount stored by this one.
    send("entrega.escribir", {{"cobrado", std::string(c.cobrado)}});
    EXPECT_TRUE(shows(app.render(kNew), std::string(c.help))) << c.cobrado;
    send("entrega.revisar");
    EXPECT_EQ(value("error"), c.message) << c.cobrado;
    EXPECT_EQ(value("paso"), c.message.empty() ? "confirmar" : "falta") << c.cobrado;
  }
  const std::string summary = app.render(kNew);
  EXPECT_TRUE(shows(summary, "<dt>Cobrado</dt><dd>$ 600,00</dd>"));
  EXPECT_TRUE(shows(summary, "<dt>Falta</dt><dd>$ 3.900,00</dd>"));
}

// The page moves the caret to a field marked autofocus whenever a view arrives, so the mark is
// given only to the view that opens the step or refuses the amount: a live update while another
// field is corrected must leave the caret there.
TEST_F(DeliveryStepsTest, TheCollectedPartTakesTheFocusOnlyWhenItsStepOpensOrRefusesIt) {
  // Asking is not free of effects: it renders the page, and rendering uses up the mark. Two calls
  // in a row therefore give different answers, and an extra call between steps would change the
  // result of the test.
  const auto focused = [&] { return shows(app.render(kNew), "autofocus"); };
  send("entrega.pago", {{"_valor", "falta_diferencia"}});
  ASSERT_EQ(value("paso"), "falta");
  EXPECT_TRUE(focused()) << "on arrival";
  EXPECT_FALSE(focused()) << "the next view of the same step";

  // The steps run as one sequence, each starting from the state the previous one left. Live edits
  // give no focus, an empty amount is refused and gives it, 100 is accepted and moves on to the
  // confirmation, going back opens the step again and gives it, and the last event leaves for the
  // first step.
  const struct {
    std::string_view event;
    shell::Form fields;
    bool focus;
  } steps[] = {
      {"entrega.escribir", {{"monto", "5000"}}, false},
      {"entrega.resultado", {{"_valor", "parcial"}}, false},
      {"entrega.escribir", {{"cobrado", "10"}}, false},
      {"entrega.revisar", {{"cobrado", ""}}, true},
      {"entrega.revisar", {{"cobrado", "100"}}, false},
      {"entrega.revisar_otra_vez", {}, true},
      {"entrega.volver", {}, false},
  };
  for (const auto& step : steps) {
    send(step.event, step.fields);
    EXPECT_EQ(focused(), step.focus) << step.event << " to " << value("paso");
  }
}

TEST_F(DeliveryStepsTest, VolverLeavesFromTheFirstStepAndStepsBackFromTheOthers) {
  // The returned text is the route to move to. From the first step that is the day's screen; an
  // empty one, as below, means the form stays open and just changes step.
  EXPECT_EQ(send("entrega.volver"), "/hoy");
  open_with(
      R"({"paso":"falta","estado":"falta_diferencia","error":"Ingrese el importe cobrado."})");
  EXPECT_EQ(send("entrega.volver"), "");
  EXPECT_EQ(value("paso"), "datos");
  EXPECT_EQ(value("error"), "");
  EXPECT_EQ(value("descripcion"), "Yerba 1 kg x 10") << "typed values stay";
}

TEST_F(DeliveryStepsTest, VolverARevisarReturnsToWhereTheAmountsWereTyped) {
  // The way back depends on the payment state, not on the step visited last: the collected amount
  // is typed in its own step, the other amounts on the first one.
  const struct {
    std::string_view estado;
    std::string_view paso;
  } cases[] = {{"falta_diferencia", "falta"}, {"pagado", "datos"}, {"no_abono", "datos"}};
  for (const auto& c : cases) {
    open_with(R"({"paso":"confirmar","error":"Esa preventa ya se entregó."})");
    // The state is written straight into the window because no payment button is pressed here.
    // Opening the form again at the top of the loop restores the step and the message for the next
    // row.
    app.window.values["estado"] = c.estado;
    send("entrega.revisar_otra_vez");
    EXPECT_EQ(value("paso"), c.paso) << c.estado;
    EXPECT_EQ(value("error"), "");
  }
}

TEST_F(DeliveryStepsTest, TheSummaryShowsTheDiscountOnlyWhenThereIsOne) {
  // Ten percent of 2200 is 220, which leaves 1980. Being paid in full, the order shows that same
  // 1980 as collected and has no row for a missing part.
  ready(R"({"monto":"2200","descuento_tipo":"porcentaje","descuento_valor":"10"})");
  send("entrega.pago", {{"_valor", "pagado"}});
  std::string html = app.render(kNew);
  for (std::string_view row :
       {"<dt>Cliente</dt><dd>Almacén Don Tito</dd>", "<dt>Descripción</dt><dd>Yerba 1 kg x 10</dd>",
        "<dt>Fecha</dt><dd>10/03/2026</dd>", "<dt>Descuento</dt><dd>$ 220,00</dd>",
        "<dt>Total</dt><dd>$ 1.980,00</dd>", "<dt>Estado</dt><dd>Pagado</dd>",
        "<dt>Cobrado</dt><dd>$ 1.980,00</dd>"})
    EXPECT_TRUE(shows(html, row)) << row;
  EXPECT_FALSE(shows(html, "<dt>Falta</dt>"));
  EXPECT_TRUE(shows(html, "Confirmar y guardar"));
  EXPECT_TRUE(shows(html, "Guardando…"));

  // Opening a fresh form drops the discount typed above, so its row must disappear from the
  // summary.
  ready();
  send("entrega.pago", {{"_valor", "pagado"}});
  EXPECT_FALSE(shows(app.render(kNew), "<dt>Descuento</dt>"));
}

}  // namespace
}  // namespace quelvo::test
