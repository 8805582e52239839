/*
 * Drives the /preventas page as a browser would: a test posts an event with form fields, renders
 * the page again and looks for text in the HTML. The form keeps its state in the window values
 * between requests, and "paso" moves from cliente to productos to confirmar, so a test must walk
 * those steps before it can save. Orders and customers that were saved are read back from the
 * tables. One derived fixture starts on the confirmation step with a two-line order; the other
 * starts with orders already stored, two of them waiting for the office.
 */
#include <boost/json/parse.hpp>

#include "actions/action_fixture.h"
#include "shell/actions/catalog_actions.h"

namespace quelvo::screens {
namespace {

namespace json = boost::json;
using shell::Form;

bool shows(const std::string& html, std::string_view what) {
  return html.find(what) != std::string::npos;
}

// Seeds three customers whose gaps matter: María has every field, bruno only a phone, Ángel only a
// name. Sorted by bytes they would come out as María, bruno, Ángel, because capitals precede small
// letters and the accented capital comes last, so the order test can tell Spanish order from byte
// order.
class OrderTakingScreen : public test::ActionTest {
 protected:
  void SetUp() override {
    test::ActionTest::SetUp();
    seed("clientes", {{"id", "c-maria"},
                      {"nombre", "María Pérez"},
                      {"telefono", "341 555"},
                      {"domicilio", "Av. Siempre Viva 742"},
                      {"localidad", "Rosario"}});
    seed("clientes", {{"id", "c-angel"}, {"nombre", "Ángel Ruiz"}});
    seed("clientes", {{"id", "c-bruno"}, {"nombre", "bruno"}, {"telefono", "11 4444"}});
  }

  // ASSERT_TRUE needs a function that returns void and leaves only this helper. When the catalog
  // is refused the test is marked as failed but its body goes on.
  void catalog(std::string_view lists) {
    ASSERT_TRUE(shell::guardar_catalogo(*app.store, json::parse(lists).as_object()).ok);
  }
  std::string page() { return app.render("/preventas"); }
  // The fields are taken by value, so adding _evento does not alter the table of cases a caller
  // passes in. The result is where the browser goes next: "/" when the page is left, empty when it
  // stays.
  std::string post(std::string_view event, Form fields = {}) {
    fields["_evento"] = std::string(event);
    return app.event("/preventas", fields);
  }
  std::string value(std::string_view name) { return app.window.value(name); }
  // Starts the form on a given step with the working values given.
  void working(std::string_view values) {
    page();
    for (const auto& [name, typed] : json::parse(values).as_object())
      app.window.values[name] = typed;
  }
};

TEST_F(OrderTakingScreen, TheFrameAndTheFirstStep) {
  const std::string html = page();
  for (const char* text : {">Preventas</h1>", "La oficina acepta el pedido. No se vuelve a cargar.",
                           ">Tomar un pedido</h2>", "Buscar cliente",
                           "placeholder=\"Nombre, teléfono o domicilio\"", ">Nuevo cliente<"})
    EXPECT_TRUE(shows(html, text)) << text;
  // No order is stored yet, so neither office list shows its heading.
  EXPECT_FALSE(shows(html, "Para aceptar"));
  EXPECT_FALSE(shows(html, "Aceptados, para armar"));
  EXPECT_EQ(post("preventa.volver"), "/");
}

TEST_F(OrderTakingScreen, CustomersAreFoundByNameAddressOrPhoneInComparisonFormAndSpanishOrder) {
  // The names in found are in the order expected on the page. The search ignores case and accents
  // and matches inside the name, the phone or the address: maria perez finds María Pérez, 4444
  // hits bruno's phone, siempre hits María's street, and r is in all three names.
  const struct {
    const char* search;
    std::vector<const char*> found;
  } cases[] = {
      {"", {"Ángel Ruiz", "bruno", "María Pérez"}},
      {"MARÍA", {"María Pérez"}},
      {"maria perez", {"María Pérez"}},
      {"angel", {"Ángel Ruiz"}},
      {"siempre", {"María Pérez"}},
      {"4444", {"bruno"}},
      {"r", {"Ángel Ruiz", "bruno", "María Pérez"}},
      {"zzz", {}},
  };
  for (const auto& c : cases) {
    post("preventa.escribir", {{"busqueda_cliente", c.search}});
    const std::string html = page();
    // Positions must grow from one name to the next. Zero works as the start because a name cannot
    // be the first thing on the page.
    std::size_t after = 0;
    for (const char* nombre : c.found) {
      const std::size_t at = html.find(std::string("<strong>") + nombre + "</strong>");
      ASSERT_NE(at, std::string::npos) << c.search << ": " << nombre;
      EXPECT_GT(at, after) << c.search << ": " << nombre << " out of order";
      after = at;
    }
    // The loop above proves only that the expected names are present. This looks the other way:
    // bruno must be absent whenever the case does not list him.
    EXPECT_EQ(
        shows(html, "<strong>bruno</strong>"),
        std::find_if(c.found.begin(), c.found.end(),
                     [](const char* n) { return std::string_view(n) == "bruno"; }) != c.found.end())
        << c.search;
    EXPECT_EQ(shows(html, "No hay clientes con esa búsqueda."), c.found.empty()) << c.search;
  }
}

TEST_F(OrderTakingScreen, EachCustomerRowShowsWhereAndChoosingItGoesToTheProducts) {
  std::string html = page();
  // The fields a customer has are joined with a middle dot and the empty ones are skipped, so
  // bruno's row is just his phone. Ángel has none of them and gets the text Sin domicilio.
  EXPECT_TRUE(shows(html, "341 555 · Av. Siempre Viva 742 · Rosario"));
  EXPECT_TRUE(shows(html, "<small>Sin domicilio</small>"));
  EXPECT_TRUE(shows(html, "<small>11 4444</small>"));
  post("preventa.elegir_cliente", {{"_valor", "c-maria"}});
  EXPECT_EQ(value("paso"), "productos");
  html = page();
  EXPECT_TRUE(shows(html, ">Cambiar cliente<"));
  EXPECT_TRUE(shows(html, "<p class=\"cliente-elegido\">María Pérez</p>"));
  post("preventa.cambiar_cliente");
  EXPECT_EQ(value("paso"), "cliente");
}

TEST_F(OrderTakingScreen, ANewCustomerNeedsANameOfTwoCharacters) {
  // A customer is chosen first so that there is a cliente_id to clear. Otherwise the empty value
  // checked below would prove nothing about opening the card.
  post("preventa.elegir_cliente", {{"_valor", "c-maria"}});
  post("preventa.cambiar_cliente");
  post("preventa.nuevo_cliente");
  EXPECT_EQ(value("cliente_id"), "") << "opening the card clears the choice";
  std::string html = page();
  for (const char* text : {">Nombre<", ">Teléfono<", ">Domicilio<", ">Localidad<", "Cómo abona",
                           "Al recibir", "Es la forma habitual", "Cuenta corriente",
                           "Solo si la oficina lo autoriza", ">Continuar<"})
    EXPECT_TRUE(shows(html, text)) << text;
  // The length is taken after trimming: J with two blanks on each side is five characters typed
  // but only one that counts, so it is refused. Jo sits exactly on the limit of two.
  const struct {
    const char* nombre;
    bool goes_on;
  } cases[] = {{"", false}, {"  J  ", false}, {"Jo", true}, {"Él", true}};
  for (const auto& c : cases) {
    post("preventa.continuar_cliente", {{"nuevo_nombre", c.nombre}, {"nuevo_telefono", "341"}});
    EXPECT_EQ(value("paso"), c.goes_on ? "productos" : "cliente") << c.nombre;
    html = page();
    EXPECT_EQ(shows(html, "Falta el nombre del cliente."), !c.goes_on) << c.nombre;
    EXPECT_EQ(shows(html, "value=\"341\""), !c.goes_on) << "what was typed stays on the card";
    // An accepted name has moved on to the products, so this brings the form back to the customer
    // step before the next case.
    post("preventa.cambiar_cliente");
  }
}

TEST_F(OrderTakingScreen, WithoutACatalogTheProductsAreWrittenByHand) {
  post("preventa.elegir_cliente", {{"_valor", "c-bruno"}});
  std::string html = page();
  EXPECT_TRUE(shows(html,
                    "En este teléfono todavía no está la lista de la oficina. Recíbala desde "
                    "Inicio, o escriba el producto abajo."));
  // The button to go on appears only once some line counts, and nothing has been written yet.
  EXPECT_FALSE(shows(html, ">Continuar<"));
  post("preventa.escribir_producto");
  html = page();
  EXPECT_TRUE(shows(html, ">Producto<"));
  // The number after the colon is the position of the handwritten line, counted from 0. A new line
  // starts with quantity 1.
  EXPECT_TRUE(shows(html, "name=\"escrita_cantidad:0\" type=\"text\" value=\"1\""));
  post("preventa.escribir", {{"escrita_producto:0", "Pan"}, {"escrita_precio:0", "0"}});
  EXPECT_FALSE(shows(page(), ">Continuar<")) << "a line priced 0 does not count";
  // The button is hidden, but the event can still arrive, so the handler has to refuse it as well
  // and stay on the products.
  post("preventa.continuar_productos");
  EXPECT_EQ(value("paso"), "productos");
  // Only the changed fields are posted, and the product name stays from the earlier event. The
  // price is typed in pesos: 350 times 2 gives $ 700,00.
  post("preventa.escribir", {{"escrita_precio:0", "350"}, {"escrita_cantidad:0", "2"}});
  html = page();
  EXPECT_TRUE(shows(html, "1 productos · 2 unid."));
  EXPECT_TRUE(shows(html, "$ 700,00"));
  post("preventa.continuar_productos");
  EXPECT_EQ(value("paso"), "confirmar");
}

TEST_F(OrderTakingScreen, ProductsShowWhatRemainsAvailableAndWarnBeyondIt) {
  catalog(R"({"precios":[{"id":"p1","nombre":"Queso","precio":100000,"stock":10},
                         {"id":"p2","nombre":"Salame","precio":250000},
                         {"id":"p3","nombre":"Aceite","precio":300000,"stock":2}]})");
  // Queso has 10 in stock. The pending order takes 2.5 of it, matched by name without regard to
  // case because its line has no productoId. The cancelled order takes nothing, although its line
  // names p1. That leaves 10 - 2.5 = 7.5 available.
  seed("preventas", {{"id", "o1"},
                     {"estado", "pendiente"},
                     {"lineas", json::parse(R"([{"detalle":"QUESO","cantidad":2.5}])")}});
  seed("preventas",
       {{"id", "o2"},
        {"estado", "cancelada"},
        {"lineas", json::parse(R"([{"detalle":"Queso","cantidad":5,"productoId":"p1"}])")}});
  post("preventa.elegir_cliente", {{"_valor", "c-bruno"}});
  // Quantity fields are keyed by product id and accept a decimal comma, so 1,5 is one and a half
  // units.
  post("preventa.escribir", {{"cantidad:p1", "8"}, {"cantidad:p3", "1,5"}});
  std::string html = page();
  EXPECT_TRUE(shows(html, "$ 1.000,00 · Disponibles 7,5"));
  EXPECT_TRUE(shows(html, "$ 2.500,00</p>")) << "untracked stock shows no availability";
  EXPECT_TRUE(shows(html, "aria-label=\"Cantidad de Queso\""));
  EXPECT_LT(html.find(">Aceite<"), html.find(">Queso<")) << "by name";
  std::size_t warnings = 0;
  // The warnings are counted because both products could show one, and a plain search could not
  // tell one from two. Each search starts one place after the last hit, or it would find the same
  // text forever.
  for (std::size_t at = html.find("Supera lo disponible. El pedido se puede enviar igual.");
       at != std::string::npos;
       at = html.find("Supera lo disponible. El pedido se puede enviar igual.", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << "8 is above 7.5; 1.5 is not above 2";
  EXPECT_TRUE(shows(html, "2 productos · 9,5 unid."));
  EXPECT_TRUE(shows(html, "$ 12.500,00")) << "800000 + 450000";

  post("preventa.escribir", {{"busqueda_producto", "que"}});
  html = page();
  EXPECT_TRUE(shows(html, ">Queso<"));
  EXPECT_FALSE(shows(html, ">Aceite<"));
  EXPECT_TRUE(shows(html, "2 productos")) << "a product out of the search keeps its quantity";
}

TEST_F(OrderTakingScreen, PlusAndMinusStepTheQuantityFromWhatItReads) {
  catalog(R"({"precios":[{"id":"p1","nombre":"Queso","precio":100000}]})");
  post("preventa.elegir_cliente", {{"_valor", "c-bruno"}});
  // The typed text is read as a number and then moved by one. Text that is no number counts as
  // zero, so dos plus one gives 1. A result of zero or below empties the field, as 0,5 minus one
  // does. The result is written with a point, so 1,5 becomes 2.5.
  const struct {
    const char* typed;
    const char* event;
    const char* result;
  } cases[] = {
      {"", "preventa.mas", "1"},    {"1,5", "preventa.mas", "2.5"}, {"dos", "preventa.mas", "1"},
      {"3", "preventa.menos", "2"}, {"1", "preventa.menos", ""},    {"0,5", "preventa.menos", ""},
      {"", "preventa.menos", ""},
  };
  for (const auto& c : cases) {
    // The typed quantity travels with the press, so the step starts from what this case typed and
    // not from the result of the case before. The product to step is named by _valor.
    post(c.event, {{"cantidad:p1", c.typed}, {"_valor", "p1"}});
    const std::string html = page();
    EXPECT_TRUE(shows(html, std::string("name=\"cantidad:p1\" type=\"text\" inputmode=\"decimal\" "
                                        "autocomplete=\"off\" aria-label=\"Cantidad de Queso\" "
                                        "value=\"") +
                                c.result + "\""))
        << c.typed << " " << c.event;
    // An empty quantity means the product is not chosen, so the count of chosen products goes away
    // with it.
    EXPECT_EQ(shows(html, "producto elegido"), *c.result != '\0') << c.typed << " " << c.event;
  }
}

// Starts on the confirmation step with an order for María: 1.5 Queso from the catalog at $
// 1.000,00 and 2 Pan written by hand at $ 350,00. That is $ 1.500,00 plus $ 700,00, or $ 2.200,00
// in all, the base of the amounts in these tests. The catalog has no sellers, so a test that needs
// them saves its own list.
class OrderTakingConfirmation : public OrderTakingScreen {
 protected:
  void SetUp() override {
    OrderTakingScreen::SetUp();
    catalog(R"({"precios":[{"id":"p1","nombre":"Queso","precio":100000,"stock":10}]})");
    post("preventa.elegir_cliente", {{"_valor", "c-maria"}});
    post("preventa.escribir_producto");
    post("preventa.continuar_productos", {{"cantidad:p1", "1,5"},
                                          {"escrita_producto:0", "Pan"},
                                          {"escrita_cantidad:0", "2"},
                                          {"escrita_precio:0", "350"}});
    // A fatal failure in SetUp keeps the test body from running, so no test goes on from the wrong
    // step.
    ASSERT_EQ(value("paso"), "confirmar");
  }

  // Returns null when there is no order and also when there is more than one, so a duplicate save
  // fails the caller too. With exactly one row, the last one visited is that row. The pointer is
  // to the visited row itself, not to a copy.
  const store::Row* only_order() {
    const store::Row* found = nullptr;
    app.tables->table("preventas").for_each([&](const store::Row& row) { found = &row; });
    return app.tables->table("preventas").count() == 1 ? found : nullptr;
  }
};

TEST_F(OrderTakingConfirmation, TheConfirmationShowsTheOrderAsItWillBeSaved) {
  const std::string html = page();
  for (const char* text : {">Modificar productos<",
                           "<strong>María Pérez</strong>",
                           "341 555 · Av. Siempre Viva 742 · Rosario",
                           "Queso x1,5",
                           "$ 1.500,00",
                           "Pan x2",
                           "$ 700,00",
                           ">Fecha de entrega<",
                           "type=\"date\" value=\"2026-03-10\" min=\"2026-03-10\"",
                           "Comprobante que pide",
                           "La emite la oficina",
                           "No es factura oficial",
                           "Tipo de descuento",
                           ">Sin descuento<",
                           ">Porcentaje<",
                           ">Importe fijo<",
                           "rows=\"2\"",
                           "placeholder=\"Horario, faltante, aclaración\"",
                           "Total $ 2.200,00<",
                           ">Guardar<",
                           ">Guardando…<"})
    EXPECT_TRUE(shows(html, text)) << text;
  // The kinds of voucher are offered in a fixed order, and their positions in the page prove it.
  EXPECT_LT(html.find(">Remito<"), html.find(">Factura<"));
  EXPECT_LT(html.find(">Factura<"), html.find(">Presupuesto<"));
  EXPECT_FALSE(shows(html, ">Vendedor<")) << "no sellers in the catalog";
  EXPECT_FALSE(shows(html, "Importe del descuento"));

  // 10 % of $ 2.200,00 is $ 220,00, which leaves $ 1.980,00.
  post("preventa.escribir", {{"descuento_tipo", "porcentaje"}, {"descuento_valor", "10"}});
  EXPECT_TRUE(shows(page(), "Total $ 1.980,00 · Descuento $ 220,00"));
  // The label of the discount amount depends on the type, so it was absent while there was no
  // discount and appears once a fixed amount is picked.
  post("preventa.escribir", {{"descuento_tipo", "importe"}});
  EXPECT_TRUE(shows(page(), ">Importe del descuento<"));
  post("preventa.modificar_productos");
  EXPECT_EQ(value("paso"), "productos");
}

TEST_F(OrderTakingConfirmation, SavingIsRefusedWithTheFirstFailingRule) {
  // Once the catalog has sellers, the order needs one of them. With none, as in the fixture's own
  // catalog, an order is saved without a seller.
  catalog(
      R"({"vendedores":[{"id":"v1","nombre":"Carla","comision":7},{"id":"v2","nombre":"Luis"}]})");
  // The window keeps what earlier cases posted, so each case must undo what would fail first: the
  // third turns the discount off to reach the missing seller, and the fourth names a seller to
  // reach the missing date. In the second, 3000 pesos off an order of $ 2.200,00 leaves nothing to
  // charge.
  const struct {
    Form typed;
    const char* refusal;
  } cases[] = {
      {{{"descuento_tipo", "porcentaje"}, {"descuento_valor", "0"}, {"vendedor", "v1"}},
       "El porcentaje tiene que ser mayor a cero y hasta 100."},
      {{{"descuento_tipo", "importe"}, {"descuento_valor", "3000"}, {"vendedor", "v1"}},
       "El total del pedido tiene que ser mayor a cero."},
      {{{"descuento_tipo", ""}, {"vendedor", ""}},
       "Elija el vendedor. Así la comisión queda en la persona correcta, igual que en el "
       "celular."},
      {{{"descuento_tipo", ""}, {"vendedor", "v1"}, {"fecha", ""}}, "Falta la fecha."},
  };
  for (const auto& c : cases) {
    post("preventa.guardar", c.typed);
    EXPECT_EQ(value("paso"), "confirmar");
    const std::string html = page();
    EXPECT_TRUE(shows(html, std::string("role=\"alert\">") + c.refusal)) << c.refusal;
    EXPECT_EQ(app.tables->table("preventas").count(), 0u);
  }
  // Goes back to the customer step and then posts a valid seller and date, to show that the step
  // itself also decides whether an order is saved.
  post("preventa.modificar_productos");
  post("preventa.cambiar_cliente");
  EXPECT_EQ(post("preventa.guardar", {{"vendedor", "v1"}, {"fecha", "2026-03-11"}}), "");
  EXPECT_EQ(app.tables->table("preventas").count(), 0u) << "only the confirmation step saves";
}

TEST_F(OrderTakingConfirmation, TheSellerCarriesTheCommissionHelp) {
  catalog(
      R"({"vendedores":[{"id":"v1","nombre":"Carla","comision":7},{"id":"v2","nombre":"Luis"}]})");
  std::string html = page();
  EXPECT_TRUE(shows(html, "<option value=\"\" selected=\"\">Elija el vendedor</option>"))
      << "Ana is not one of the sellers";
  // Carla has a percentage and it follows her name in the list. Luis has none, so his option is
  // the name alone.
  EXPECT_TRUE(shows(html, ">Carla · 7 %</option>"));
  EXPECT_TRUE(shows(html, ">Luis</option>"));
  EXPECT_TRUE(shows(html, "La oficina todavía no cargó el porcentaje."));
  // Until now nobody was chosen and the help said that no percentage was loaded. Choosing Carla
  // replaces it with her 7 %.
  post("preventa.escribir", {{"vendedor", "v1"}});
  html = page();
  EXPECT_TRUE(shows(html, "<option value=\"v1\" selected=\"\">Carla · 7 %</option>"));
  EXPECT_TRUE(shows(html, "Comisión 7 % sobre lo cobrado"));
}

TEST_F(OrderTakingConfirmation, ASavedOrderIsAcceptedAndTheFormStartsAgain) {
  catalog(R"({"vendedores":[{"id":"v1","nombre":"Carla","comision":7}]})");
  post("preventa.guardar", {{"fecha", "2026-03-12"},
                            {"comprobante", "factura"},
                            {"vendedor", "v1"},
                            {"descuento_tipo", "porcentaje"},
                            {"descuento_valor", "10"},
                            {"observaciones", "Tocar timbre"}});
  // A refused save leaves its reason in the error value, which is printed here if no order is
  // found.
  const store::Row* saved = only_order();
  ASSERT_NE(saved, nullptr) << value("error");
  const json::object order = saved->to_object();
  EXPECT_EQ(order.at("cliente_id"), "c-maria");
  EXPECT_EQ(order.at("fecha"), "2026-03-12");
  // The whole array is compared, so the order of the lines counts: catalog products first, then
  // handwritten ones. A handwritten line has an empty productoId instead of lacking the key.
  EXPECT_EQ(order.at("lineas"), json::parse(R"([
    {"detalle":"Queso","cantidad":1.5,"precioCentavos":100000,"productoId":"p1"},
    {"detalle":"Pan","cantidad":2,"precioCentavos":35000,"productoId":""}])"));
  // In cents, 1.5 x 100000 plus 2 x 35000 is 220000. The 10 % discount is 22000, which leaves
  // 198000.
  EXPECT_EQ(order.at("subtotal"), 220000);
  EXPECT_EQ(order.at("descuento"), 22000);
  EXPECT_EQ(order.at("total"), 198000);
  EXPECT_EQ(order.at("descuento_tipo"), "porcentaje");
  EXPECT_EQ(order.at("comprobante"), "factura");
  EXPECT_EQ(order.at("vendedor_id"), "v1");
  // The order carries the seller's name and percentage beside the id.
  EXPECT_EQ(order.at("vendedor_nombre"), "Carla");
  EXPECT_EQ(order.at("comision_pct"), 7);
  // An order taken on this page goes straight to pendiente, the same state that accepting gives to
  // one that arrived as enviada.
  EXPECT_EQ(order.at("estado"), "pendiente");

  // What belongs to this order alone is cleared, while the date, the voucher and the seller stay
  // for the next one.
  EXPECT_EQ(value("paso"), "cliente");
  for (const char* cleared : {"cliente_id", "observaciones", "descuento_tipo", "error"})
    EXPECT_EQ(value(cleared), "") << cleared;
  EXPECT_EQ(value("fecha"), "2026-03-12");
  EXPECT_EQ(value("comprobante"), "factura");
  EXPECT_EQ(value("vendedor"), "v1");
  const std::string html = page();
  EXPECT_TRUE(
      shows(html, "Pedido aceptado. Queda reservado para el depósito y no vuelve a cargarse."));
  EXPECT_TRUE(shows(html, "Aceptados, para armar"));
  EXPECT_FALSE(shows(html, "value=\"Pan\"")) << "the written lines are gone";

  // The form is back on the customer step, which is why this press is ignored.
  post("preventa.guardar", {{"vendedor", "v1"}});
  EXPECT_EQ(app.tables->table("preventas").count(), 1u) << "a late second press saves nothing";
}

TEST_F(OrderTakingConfirmation, ANewCustomerIsWrittenWithTheOrder) {
  // Goes back two steps to replace María with a new customer. The product lines survive this, so
  // continuar_productos can be posted below without any fields.
  post("preventa.modificar_productos");
  post("preventa.cambiar_cliente");
  post("preventa.nuevo_cliente");
  post("preventa.continuar_cliente", {{"nuevo_nombre", " Rosa Díaz "},
                                      {"nuevo_telefono", "341 000"},
                                      {"nuevo_modalidad", "cuenta_corriente"}});
  // The page shows the name with the blanks as typed. They are trimmed only in the stored
  // customer, checked below as Rosa Díaz.
  EXPECT_TRUE(shows(page(), "<p class=\"cliente-elegido\"> Rosa Díaz </p>"));
  post("preventa.continuar_productos");
  post("preventa.guardar", {{"observaciones", "Portón verde"}});
  const store::Row* saved = only_order();
  ASSERT_NE(saved, nullptr) << value("error");
  // The customer is looked up by the id stored in the order, which proves that both rows exist and
  // are linked.
  const store::Row* cliente =
      app.tables->table("clientes").get(saved->to_object().at("cliente_id").as_string());
  ASSERT_NE(cliente, nullptr);
  const json::object nuevo = cliente->to_object();
  EXPECT_EQ(nuevo.at("nombre"), "Rosa Díaz");
  EXPECT_EQ(nuevo.at("telefono"), "341 000");
  EXPECT_EQ(nuevo.at("modalidad"), "cuenta_corriente");
  // The note typed for the order is also kept on the new customer.
  EXPECT_EQ(nuevo.at("observacion"), "Portón verde");
}

// Each stored order covers a different gap. The one for María has no seller name, the newest
// points to a customer that does not exist and has markup in its text, and the last has no state
// at all. The first two are enviada, so they wait to be accepted.
class OrderTakingFromPhones : public OrderTakingScreen {
 protected:
  void SetUp() override {
    OrderTakingScreen::SetUp();
    seed("preventas", {{"id", "o-old"},
                       {"fecha", "2026-03-09"},
                       {"estado", "enviada"},
                       {"cliente_id", "c-maria"},
                       {"descripcion", "Pan"},
                       {"total", 70000}});
    seed("preventas", {{"id", "o-new"},
                       {"fecha", "2026-03-11"},
                       {"estado", "enviada"},
                       {"cliente_id", "c-nadie"},
                       {"vendedor_nombre", "Luis"},
                       {"descripcion", "Queso, <b>Salame</b>"},
                       {"comprobante", "factura"},
                       {"observaciones", "<script>alert(1)</script>"},
                       {"total", 350000}});
    seed("preventas", {{"id", "o-sin-estado"},
                       {"fecha", "2026-03-08"},
                       {"cliente_id", "c-bruno"},
                       {"descripcion", "Aceite"},
                       {"total", 1000}});
  }
};

TEST_F(OrderTakingFromPhones, SentOrdersWaitForTheOfficeLatestFirst) {
  const std::string html = page();
  const std::size_t heading = html.find(">Para aceptar</h2>");
  ASSERT_NE(heading, std::string::npos);
  // Luis is the seller of the newer order, so finding him first proves that the latest comes
  // first. The older order has no seller name and shows the word Vendedor in its place.
  EXPECT_LT(html.find("Luis"), html.find("09/03/2026 · Vendedor · Pan"));
  EXPECT_TRUE(shows(html, "<h3>Cliente</h3>")) << "a customer not found";
  // Text from the stored order is escaped on its way to the page, so the browser prints the tags
  // instead of acting on them.
  EXPECT_TRUE(shows(html, "11/03/2026 · Luis · Queso, &lt;b&gt;Salame&lt;/b&gt; · Pide factura"));
  EXPECT_TRUE(shows(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_FALSE(shows(html, "<script>alert"));
  EXPECT_TRUE(shows(html, "$ 3.500,00"));
  // The page runs from the orders to accept, through the form, to the accepted ones.
  EXPECT_LT(heading, html.find(">Tomar un pedido</h2>"));
  EXPECT_LT(html.find(">Tomar un pedido</h2>"), html.find(">Aceptados, para armar</h2>"));
  EXPECT_TRUE(shows(html, "href=\"/entrega/nueva?preventa=o-sin-estado\""))
      << "an order without a state counts as accepted";
  EXPECT_TRUE(shows(html, "08/03/2026 · Aceptado · Aceite"));
}

TEST_F(OrderTakingFromPhones, AcceptingMovesTheOrderToTheAcceptedList) {
  post("preventa.aceptar", {{"_valor", "o-old"}});
  const std::string html = page();
  EXPECT_TRUE(shows(html,
                    "Pedido aceptado. Entra en la hoja del depósito. La existencia física no "
                    "se borra: baja lo disponible."));
  EXPECT_TRUE(shows(html, "href=\"/entrega/nueva?preventa=o-old\""));
  // Accepting turns enviada into pendiente, and the order then gets a link to start its delivery.
  EXPECT_EQ(app.tables->table("preventas").get("o-old")->to_object().at("estado"), "pendiente");

  // A second press finds the order already accepted and is refused. The error it leaves must be
  // gone after the next order is accepted.
  post("preventa.aceptar", {{"_valor", "o-old"}});
  EXPECT_TRUE(shows(page(), "role=\"alert\">Este pedido ya fue aceptado."));
  post("preventa.aceptar", {{"_valor", "o-new"}});
  EXPECT_FALSE(shows(page(), "role=\"alert\"")) << "a success clears the error";
}

TEST_F(OrderTakingFromPhones, CancellingTakesTheOrderOutOfTheLists) {
  post("preventa.cancelar", {{"_valor", "o-new"}});
  std::string html = page();
  // Only this order names Luis, so his absence shows that it left the page. The row itself stays
  // in the table, marked as cancelada.
  EXPECT_FALSE(shows(html, "Luis"));
  EXPECT_EQ(app.tables->table("preventas").get("o-new")->to_object().at("estado"), "cancelada");
  post("preventa.aceptar", {{"_valor", "o-new"}});
  html = page();
  const std::size_t alert = html.find("role=\"alert\">Ese pedido está cancelado.");
  ASSERT_NE(alert, std::string::npos);
  EXPECT_LT(alert, html.find(">Tomar un pedido</h2>")) << "shown above the lists, not in the form";
}

}  // namespace
}  // namespace quelvo::screens
