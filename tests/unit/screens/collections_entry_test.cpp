// /cobros: choosing the customer, the checks of "Revisar cobro", the confirmation face and what a
// save leaves behind, and the latest collections.
#include "office_screen_fixture.h"
#include "screens/collections/collection_review.h"

namespace quelvo::test {
namespace {

// An empty message means the collection may go on to confirmation. The customer is checked before
// the amount, so with both missing just the customer is asked for. A missing amount, zero and a
// negative one share one message, and a single cent is enough.
TEST(CollectionsReview, ACustomerFirstThenAnAmountAboveZero) {
  const struct {
    bool found;
    std::optional<std::int64_t> amount;
    std::string_view message;
  } cases[] = {
      {false, 1000, "Seleccione un cliente."},
      {false, std::nullopt, "Seleccione un cliente."},
      {true, std::nullopt, "El monto tiene que ser mayor a cero."},
      {true, 0, "El monto tiene que ser mayor a cero."},
      {true, -500, "El monto tiene que ser mayor a cero."},
      {true, 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screens::review_collection(c.found, c.amount), c.message)
        << c.found << " " << c.amount.value_or(-1);
}

// Starts each test with one customer who owes 40000 cents, from a delivery of 100000 of which
// 60000 was paid when it was made. Amounts in these tests are chosen around that $ 400,00.
class CollectionsScreen : public OfficeScreenTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, so the rows below go into the store that the test will
    // use.
    OfficeScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito","modalidad":"contrarreembolso"})");
    seed("entregas", R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-01","descripcion":"Yerba",)"
                     R"("monto_total":100000,"monto_cobrado":60000,"resultado":"completa"})");
  }
  // Sends an event of this screen with just the fields given and returns the route that press
  // answers with. The form is taken by value, so adding the event name does not touch the caller's
  // copy.
  std::string type(shell::Form fields, std::string event = "cobros.escribir") {
    fields["_evento"] = event;
    return press("/cobros", fields);
  }
  std::size_t collections() { return app.tables->table("cobros").count(); }
};

// Another screen can hand over a customer through the window state. The first render takes it and
// empties the field, so the choice belongs to that visit alone: after passing through "/" the
// screen opens with the search again.
TEST_F(CollectionsScreen, ACustomerLeftByAnotherScreenIsTakenOnce) {
  app.window.cobro_cliente = "c1";
  std::string html = app.render("/cobros");
  EXPECT_TRUE(shows(html, "Almacén Don Tito"));
  EXPECT_TRUE(shows(html, ">Cambiar cliente<"));
  EXPECT_TRUE(app.window.cobro_cliente.empty()) << "removed on the first reading";
  app.render("/");
  html = app.render("/cobros");
  EXPECT_FALSE(shows(html, ">Cambiar cliente<"));
  EXPECT_TRUE(shows(html, R"(placeholder="Nombre")"));
}

// An id without a customer behind it counts as no choice at all. The review therefore asks for a
// customer even though the amount of 100 would be accepted.
TEST_F(CollectionsScreen, APreselectedCustomerThatNoLongerExistsShowsTheSearch) {
  app.window.cobro_cliente = "borrado";
  EXPECT_TRUE(shows(app.render("/cobros"), R"(placeholder="Nombre")"));
  type({{"importe", "100"}}, "cobros.revisar");
  EXPECT_TRUE(shows(app.render("/cobros"), R"(role="alert">Seleccione un cliente.)"));
}

// The four customers cover the possible states: c1 owes part of a cash delivery, c2 owes on
// account, c3 has paid 50000 without a delivery and c4 has no movements. A credit is not shown as
// a negative debt: the large amount stays at $ 0,00 and the credit goes into the line below it.
TEST_F(CollectionsScreen, TheCustomerBlockFollowsTheDebt) {
  seed("clientes", R"({"id":"c2","nombre":"Kiosco Ana","modalidad":"cuenta_corriente"})");
  seed("entregas", R"({"id":"e2","cliente_id":"c2","fecha":"2026-03-02","descripcion":"Azúcar",)"
                   R"("monto_total":50000,"monto_cobrado":0,"resultado":"completa"})");
  seed("clientes", R"({"id":"c3","nombre":"Bar Sol"})");
  seed("cobros", R"({"id":"k3","cliente_id":"c3","fecha":"2026-03-02","monto":50000})");
  seed("clientes", R"({"id":"c4","nombre":"Bar Luna"})");
  const struct {
    std::string_view id, pill, amount, line;
  } cases[] = {
      {"c1", R"(tono-atencion">Debe una diferencia)", "$ 400,00", "Deuda actual"},
      {"c2", R"(tono-info">Cuenta corriente)", "$ 500,00", "Deuda actual"},
      {"c3", R"(tono-bien">Al día)", "$ 0,00", "Saldo a favor $ 500,00"},
      {"c4", R"(tono-bien">Al día)", "$ 0,00", "Está al día"},
  };
  for (const auto& c : cases) {
    // The customer chosen in the previous round is dropped first, so each case starts from the
    // search.
    type({}, "cobros.cambiar");
    press("/cobros", {{"_evento", "cobros.elegir"}, {"_valor", std::string(c.id)}});
    std::string html = app.render("/cobros");
    EXPECT_TRUE(shows(html, c.pill)) << c.id;
    EXPECT_TRUE(shows(html, std::string(R"(class="monto-grande">)") + std::string(c.amount)))
        << c.id;
    EXPECT_TRUE(shows(html, std::string("<p>") + std::string(c.line) + "</p>")) << c.id;
  }
}

// Seven names plus the fixture's customer make eight, two more than are offered. Accents do not
// affect the place of a name, so Ábaco comes first, but ñ is a letter of its own after n. That
// puts Ñandú behind Nube in seventh place and off the list; a comparison by bytes would give
// another order.
TEST_F(CollectionsScreen, TheSearchOffersSixCustomersInSpanishOrderWithWhatTheyOwe) {
  for (std::string_view name : {"Ñandú", "Nube", "José", "jose luis", "Zapata", "Ábaco", "Bodega"})
    seed("clientes", std::string(R"({"id":")") + std::string(name) + R"(","nombre":")" +
                         std::string(name) + R"(","modalidad":"cuenta_corriente"})");
  std::string all = app.render("/cobros");
  const char* order[] = {"Ábaco", "Almacén Don Tito", "Bodega", "José", "jose luis", "Nube"};
  std::size_t at = 0;
  for (const char* name : order) {
    // Each search starts where the previous name was found, so the names have to appear in this
    // order and not merely be present.
    std::size_t found = all.find(std::string("<span>") + name + "</span>", at);
    ASSERT_NE(found, std::string::npos) << name;
    at = found;
  }
  EXPECT_FALSE(shows(all, "Ñandú")) << "only the first six";
  EXPECT_TRUE(shows(all, "Contrarreembolso · Debe $ 400,00</small>"));
  EXPECT_TRUE(shows(all, "Cuenta corriente · Al día</small>"));
  // The search ignores surrounding blanks, case and accents: " JOSE " finds both José and jose
  // luis.
  type({{"buscar", " JOSE "}});
  std::string found = app.render("/cobros");
  EXPECT_TRUE(shows(found, "<span>José</span>"));
  EXPECT_TRUE(shows(found, "<span>jose luis</span>"));
  EXPECT_FALSE(shows(found, "<span>Nube</span>"));
  type({{"buscar", "nadie"}});
  EXPECT_FALSE(shows(app.render("/cobros"), "class=\"eleccion\"")) << "no empty-list line either";
}

// The help shows an example until the text can be read as an amount, then repeats the amount as
// understood. The notes depend on the customer: 2000,50 exceeds the debt of 400 and warns of the
// excess, while exactly 400 does not. For a customer who is up to date an amount above zero gives
// the note, but zero gives none, and without a customer there is nothing to compare with.
TEST_F(CollectionsScreen, TheAmountHelpAndNotesFollowWhatIsTyped) {
  seed("clientes", R"({"id":"c3","nombre":"Bar Sol"})");
  const struct {
    std::string_view cliente, importe, help, note;
  } cases[] = {
      {"c1", "", "Ejemplo: 2000 o 2000,50", ""},
      {"c1", "dos mil", "Ejemplo: 2000 o 2000,50", ""},
      {"c1", "2000,5", "Equivale a $ 2.000,50",
       "El importe supera la deuda. El excedente queda a favor del cliente."},
      {"c1", "400", "Equivale a $ 400,00", ""},
      {"c3", "10", "Equivale a $ 10,00",
       "Este cliente está al día. Si registra el cobro, el saldo queda a favor."},
      {"c3", "0", "Equivale a $ 0,00", ""},
      {"", "10", "Equivale a $ 10,00", ""},
  };
  for (const auto& c : cases) {
    type({}, "cobros.cambiar");
    if (!c.cliente.empty())
      press("/cobros", {{"_evento", "cobros.elegir"}, {"_valor", std::string(c.cliente)}});
    type({{"importe", std::string(c.importe)}});
    std::string html = app.render("/cobros");
    EXPECT_TRUE(shows(html, c.help)) << c.cliente << " " << c.importe;
    for (std::string_view note :
         {"El importe supera la deuda. El excedente queda a favor del cliente.",
          "Este cliente está al día. Si registra el cobro, el saldo queda a favor."})
      EXPECT_EQ(shows(html, note), note == c.note) << c.cliente << " " << c.importe;
  }
}

// Follows one collection from a refused review to the saved row. The typed detail keeps its blanks
// while it is in the form, and the trimmed text is what the confirmation shows and the row stores.
TEST_F(CollectionsScreen, ReviewingConfirmingAndWhatASaveLeaves) {
  type({{"buscar", "tito"}});
  press("/cobros", {{"_evento", "cobros.elegir"}, {"_valor", "c1"}, {"buscar", "tito"}});
  type({{"fecha", "2026-03-09"}, {"importe", "0"}, {"detalle", " del martes "}}, "cobros.revisar");
  std::string html = app.render("/cobros");
  EXPECT_TRUE(shows(html, R"(role="alert">El monto tiene que ser mayor a cero.)"));
  EXPECT_TRUE(shows(html, R"(value=" del martes ")")) << "what was typed stays";

  // The fields are sent again with a valid amount. This time the review passes and the
  // confirmation replaces the entry face, so the latest collections and the earlier alert are
  // gone.
  type({{"fecha", "2026-03-09"}, {"importe", "400"}, {"detalle", " del martes "}},
       "cobros.revisar");
  html = app.render("/cobros");
  for (std::string_view shown :
       {"<dt>Cliente</dt><dd>Almacén Don Tito</dd>", "<dt>Fecha</dt><dd>09/03/2026</dd>",
        "<dt>Monto</dt><dd>$ 400,00</dd>", "<dt>Detalle</dt><dd>del martes</dd>",
        "Este cobro no se puede modificar. Se distribuye entre las 4 cuentas.",
        "Confirmar y guardar", "Guardando…"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, "Últimos cobros"));
  EXPECT_FALSE(shows(html, R"(role="alert")"));

  type({}, "cobros.confirmar");
  // The first confirmation saves and returns to the entry face, where a second one has nothing to
  // confirm. This keeps a double press from recording the money twice.
  type({}, "cobros.confirmar");
  EXPECT_EQ(collections(), 1u) << "a late second press finds the entry face";
  html = app.render("/cobros");
  EXPECT_TRUE(shows(html, "Cobro guardado. El importe se distribuyó en las cuentas."));
  // A save clears what belonged to that collection, the customer, amount and detail, but keeps the
  // search text and the date for entering the next one.
  EXPECT_TRUE(shows(html, R"(value="tito")")) << "the search stays";
  EXPECT_TRUE(shows(html, R"(value="2026-03-09")")) << "the date stays";
  EXPECT_FALSE(shows(html, R"(value="400")"));
  EXPECT_FALSE(shows(html, R"(value=" del martes ")"));
  EXPECT_FALSE(shows(html, ">Cambiar cliente<"));
  const boost::json::object cobro = app.tables->table("cobros").to_array().at(0).to_object();
  // The 400 typed in pesos is stored as 40000 cents.
  EXPECT_EQ(cobro.at("monto"), 40000);
  EXPECT_EQ(cobro.at("detalle"), "del martes");
  EXPECT_EQ(cobro.at("fecha"), "2026-03-09");
}

// The same event has two meanings. On the confirmation it goes back to the entry face and returns
// no route; on the entry face it leaves for "/". A detail made of blanks counts as empty, so its
// row is left out of the summary.
TEST_F(CollectionsScreen, WithoutDetailTheSummaryLeavesItOutAndVolverStepsBack) {
  press("/cobros", {{"_evento", "cobros.elegir"}, {"_valor", "c1"}});
  type({{"importe", "10"}, {"detalle", "   "}}, "cobros.revisar");
  EXPECT_FALSE(shows(app.render("/cobros"), "<dt>Detalle</dt>"));
  EXPECT_EQ(type({}, "cobros.volver"), "") << "back to the entry face";
  EXPECT_TRUE(shows(app.render("/cobros"), ">Revisar cobro<"));
  EXPECT_EQ(type({}, "cobros.volver"), "/");
}

// A save needs the account percentages to add up to 100, and 24.99 in one of them is enough to
// stop it. The screen stays on the confirmation, so once the percentages are right the same
// collection can be confirmed again without typing it anew, and the old error disappears.
TEST_F(CollectionsScreen, AFailedSaveStaysOnTheConfirmationAndASuccessShowsOnlyItsBanner) {
  boost::json::object config = app.tables->table("config").get("1")->to_object();
  // The original value is copied before it is overwritten, because the second half of the test
  // puts it back. Changes to config reach the table only through put.
  const boost::json::value kept = config["porcentaje_4"];
  config["porcentaje_4"] = 24.99;
  app.tables->table("config").put(config);
  press("/cobros", {{"_evento", "cobros.elegir"}, {"_valor", "c1"}});
  type({{"importe", "10"}}, "cobros.revisar");
  type({}, "cobros.confirmar");
  std::string html = app.render("/cobros");
  EXPECT_TRUE(
      shows(html, "Los porcentajes de las cuentas no suman 100%. Informe al administrador."));
  EXPECT_TRUE(shows(html, "Confirmar y guardar"));
  config["porcentaje_4"] = kept;
  app.tables->table("config").put(config);
  type({}, "cobros.confirmar");
  html = app.render("/cobros");
  EXPECT_TRUE(shows(html, "Cobro guardado. El importe se distribuyó en las cuentas."));
  EXPECT_FALSE(shows(html, R"(role="alert")"));
}

// Dates and change times run in opposite directions: k1 has the latest date, 08/03, and the oldest
// change, while k8 has the earliest date, 01/03, and the newest change. The amounts are the index
// in pesos, so the order 8 down to 3 can come only from updated_at; sorting by date would begin
// with $ 1,00.
TEST_F(CollectionsScreen, TheLatestSixCollectionsByChangeNotByDate) {
  EXPECT_TRUE(shows(app.render("/cobros"), "Aún no hay cobros."));
  for (int i = 1; i <= 8; ++i)
    seed("cobros", R"({"id":"k)" + std::to_string(i) + R"(","cliente_id":")" +
                       (i == 8 ? "otro" : "c1") + R"(","fecha":"2026-03-0)" +
                       std::to_string(9 - i) + R"(","monto":)" + std::to_string(i * 100) +
                       R"(,"detalle":")" + (i == 7 ? "<b>del martes</b>" : "") +
                       R"(","updated_at":"2026-03-10T10:0)" + std::to_string(i) + R"(:00.000Z"})");
  std::string html = app.render("/cobros");
  // The search begins at the heading, so amounts elsewhere on the page, above the list, cannot be
  // taken for entries.
  std::size_t at = html.find("Últimos cobros");
  for (std::string_view amount : {"$ 8,00", "$ 7,00", "$ 6,00", "$ 5,00", "$ 4,00", "$ 3,00"}) {
    std::size_t found = html.find(amount, at);
    ASSERT_NE(found, std::string::npos) << amount;
    at = found;
  }
  EXPECT_FALSE(shows(html, "$ 2,00"));
  // k8 refers to a customer that is not stored, so a general word stands in for the name and the
  // collection is still listed.
  EXPECT_TRUE(shows(html, "<span>Cliente</span>")) << "a customer not found";
  EXPECT_TRUE(shows(html, "<small>02/03/2026 · &lt;b&gt;del martes&lt;/b&gt;</small>"));
  // k6 has no detail, and its line ends after the date with no separator left hanging.
  EXPECT_TRUE(shows(html, "<small>03/03/2026</small>"));
}

}  // namespace
}  // namespace quelvo::test
