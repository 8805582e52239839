// The delivery form as the page shows it: help texts made from what is typed, the customer
// picker's three faces, the catalog products that fill description and amount, and a form opened
// for a pre-sale order.
#include "delivery_fixture.h"

namespace quelvo::test {
namespace {

using DeliveryFormTest = DeliveryScreenTest;

// No customer is stored at this point, so the page shows the text for an empty customer table,
// which differs from the one for a search without matches.
TEST_F(DeliveryFormTest, ANewFormStartsTodayWithACompleteDeliveryAndTheSearch) {
  const std::string html = app.render(kNew);
  EXPECT_TRUE(shows(html, "<h1>Nueva entrega</h1>"));
  // The date comes from the fixture's clock, not from the machine running the test.
  EXPECT_TRUE(shows(html, R"(name="fecha" type="date" value="2026-03-10")"));
  EXPECT_TRUE(shows(html, "Ingrese el nombre para buscarlo."));
  EXPECT_TRUE(shows(html, "Aún no hay clientes. Registre uno nuevo."));
  EXPECT_TRUE(shows(html, R"(class="eleccion elegida" aria-pressed="true")"));
  EXPECT_TRUE(shows(html, "Se entregó todo"));
  EXPECT_FALSE(shows(html, "Motivo")) << "a complete delivery needs no reason";
  EXPECT_TRUE(shows(html, "Estado del pago"));
  EXPECT_FALSE(shows(html, "La oficina todavía no aceptó este pedido."));
}

// The dot groups thousands and the comma starts the cents, so "4.500" is four thousand five
// hundred and "4500,5" ends in 50 cents. Empty or unreadable text brings back the example, while a
// negative number is still read and shown with its sign.
TEST_F(DeliveryFormTest, TheAmountHelpFollowsWhatIsTyped) {
  const struct {
    std::string_view monto;
    std::string_view help;
  } cases[] = {
      {"", "Ejemplo: 4500 o 4500,50"},         {"abc", "Ejemplo: 4500 o 4500,50"},
      {"4.500", "Equivale a $ 4.500,00"},      {"4500,5", "Equivale a $ 4.500,50"},
      {"$ 1.234,56", "Equivale a $ 1.234,56"}, {"-20", "Equivale a -$ 20,00"},
  };
  for (const auto& c : cases) {
    app.render(kNew);
    send("entrega.escribir", {{"monto", std::string(c.monto)}});
    EXPECT_TRUE(shows(app.render(kNew), std::string(c.help))) << c.monto;
  }
}

// With 2200 typed, 10 % takes off 220 and leaves 1.980, and 12,5 % takes off 275 and leaves 1.925.
// A percentage of 0 or 150 gives no remainder line at all, whereas an amount larger than the price
// is accepted and leaves 0,00.
TEST_F(DeliveryFormTest, TheDiscountFieldAppearsWithItsTypeAndTellsWhatIsLeft) {
  const struct {
    std::string_view tipo, valor;
    std::string_view caption;
    std::string_view help;  // empty: no "Queda"
  } cases[] = {
      {"porcentaje", "10", "Porcentaje", "Queda $ 1.980,00"},
      {"porcentaje", "12,5%", "Porcentaje", "Queda $ 1.925,00"},
      {"porcentaje", "0", "Porcentaje", ""},
      {"porcentaje", "150", "Porcentaje", ""},
      {"importe", "500", "Importe del descuento", "Queda $ 1.700,00"},
      {"importe", "9000", "Importe del descuento", "Queda $ 0,00"},
      {"importe", "", "Importe del descuento", ""},
  };
  for (const auto& c : cases) {
    app.render(kNew);
    send("entrega.escribir", {{"monto", "2200"},
                              {"descuento_tipo", std::string(c.tipo)},
                              {"descuento_valor", std::string(c.valor)}});
    const std::string html = app.render(kNew);
    EXPECT_TRUE(shows(html, ">" + std::string(c.caption) + "</label>")) << c.tipo;
    // Compares presence with expectation, so a case with an empty help also fails if a remainder
    // line turns up.
    EXPECT_EQ(shows(html, "Queda "), !c.help.empty()) << c.tipo << " " << c.valor;
    if (!c.help.empty()) {
      EXPECT_TRUE(shows(html, std::string(c.help))) << c.valor;
    }
  }
  // The value 10 is still posted here, yet the field must go, because its presence depends on the
  // type alone.
  send("entrega.escribir", {{"descuento_tipo", ""}, {"descuento_valor", "10"}});
  EXPECT_FALSE(shows(app.render(kNew), R"(name="descuento_valor")")) << "no type, no value field";
}

// Ten names contain "Kiosco" and the list stops at six. Spanish order puts Árbol next to A and
// Ñandú after Nube, so the cut falls between Fénix and Luna.
TEST_F(DeliveryFormTest, TheSearchListsTheFirstSixMatchesInSpanishOrder) {
  for (std::string_view name :
       {"Ñandú Kiosco", "Nube Kiosco", "Árbol Kiosco", "Zeta Kiosco", "Luna Kiosco", "Bar Kiosco",
        "Cielo Kiosco", "Dora Kiosco", "Eco Kiosco", "Fénix Kiosco"})
    seed("clientes", R"({"id":")" + std::string(name) + R"(","nombre":")" + std::string(name) +
                         R"(","modalidad":"contrarreembolso"})");
  seed("clientes",
       R"({"id":"t","nombre":"Tito","modalidad":"cuenta_corriente","telefono":"11 4444"})");

  app.render(kNew);
  // The spaces around the text and its capitals must not matter, or none of the stored names would
  // match.
  send("entrega.escribir", {{"busqueda", " KIOSCO "}});
  std::string html = app.render(kNew);
  const std::vector<std::string_view> first = {"Árbol Kiosco", "Bar Kiosco", "Cielo Kiosco",
                                               "Dora Kiosco",  "Eco Kiosco", "Fénix Kiosco"};
  for (std::size_t i = 0; i + 1 < first.size(); ++i)
    EXPECT_LT(place(html, first[i]), place(html, first[i + 1])) << first[i];
  // The first three match but fall beyond the sixth place; Tito does not match the search.
  for (std::string_view later : {"Luna Kiosco", "Nube Kiosco", "Ñandú Kiosco", "Tito"})
    EXPECT_FALSE(shows(html, later)) << later;

  // Part of the number is enough: the stored phone is "11 4444".
  send("entrega.escribir", {{"busqueda", "4444"}});
  html = app.render(kNew);
  EXPECT_TRUE(shows(html, "Tito")) << "found by phone";
  EXPECT_TRUE(shows(html, "Cuenta corriente · 11 4444"));

  send("entrega.escribir", {{"busqueda", "arbol"}});
  EXPECT_TRUE(shows(app.render(kNew), "Árbol Kiosco")) << "accents do not matter";

  // Customers exist but none matches, which calls for a different text from the one for an empty
  // table.
  send("entrega.escribir", {{"busqueda", "Pérez"}});
  EXPECT_TRUE(shows(app.render(kNew), "No hay clientes con ese nombre."));
}

// Choosing replaces the search by a card, and changing goes back to the search. The card joins
// payment mode, phone and address with dots and leaves out the parts the customer lacks.
TEST_F(DeliveryFormTest, AChosenCustomerShowsAsACardAndCanBeChanged) {
  seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito","modalidad":"cuenta_corriente",)"
                   R"("telefono":"11 5555","domicilio":"Av. Siempre Viva 742"})");
  seed("clientes", R"({"id":"c2","nombre":"Kiosco Sol"})");
  app.render(kNew);
  send("entrega.escribir", {{"busqueda", "tito"}});
  send("entrega.cliente", {{"_valor", "c1"}});
  std::string html = app.render(kNew);
  EXPECT_TRUE(shows(html, "Cuenta corriente · 11 5555 · Av. Siempre Viva 742"));
  EXPECT_TRUE(shows(html, "Cambiar cliente"));
  EXPECT_FALSE(shows(html, "Ingrese el nombre para buscarlo."));

  // Drops the chosen id but not the search text, so the list can come back as it was.
  send("entrega.cambiar_cliente");
  EXPECT_EQ(value("cliente_id"), "");
  EXPECT_EQ(value("busqueda"), "tito") << "the search text is kept";

  // Kiosco Sol does not match the kept search "tito"; the event goes by the id alone. This
  // customer has no stored payment mode either, and the card falls back to Contrarreembolso.
  send("entrega.cliente", {{"_valor", "c2"}});
  html = app.render(kNew);
  EXPECT_TRUE(shows(html, "<p class=\"nota\">Contrarreembolso</p>"))
      << "a customer without phone or address shows only the payment mode";
}

// Goes back and forth between the new customer's fields and the search, since neither switch may
// lose what was typed.
TEST_F(DeliveryFormTest, ANewCustomerStartsFromTheSearchAndKeepsWhatWasTyped) {
  app.render(kNew);
  send("entrega.escribir", {{"busqueda", "  Kiosco Sol  "}});
  send("entrega.nuevo_cliente");
  std::string html = app.render(kNew);
  EXPECT_TRUE(shows(html, "<h2>Cliente nuevo</h2>"));
  // The name starts as the search text with its outer spaces removed.
  EXPECT_TRUE(shows(html, R"(name="nombre" type="text" value="Kiosco Sol")"));
  for (std::string_view help :
       {"Si no lo tiene, puede dejarlo vacío.", "Opcional. Calle y número.",
        "Opcional. Piso, timbre o entre calles.", "Opcional. Horario o una indicación del pedido.",
        "Abona al recibir", "Abona con posterioridad"})
    EXPECT_TRUE(shows(html, help)) << help;

  // The phone travels along with the event that picks the payment mode, so any event has to store
  // the fields posted with it before the page is drawn again.
  send("entrega.modalidad", {{"_valor", "cuenta_corriente"}, {"telefono", "11 2222"}});
  send("entrega.existente");
  EXPECT_TRUE(shows(app.render(kNew), "Ingrese el nombre para buscarlo."));
  // The search is empty this time and must not overwrite the name taken from it earlier.
  send("entrega.nuevo_cliente", {{"busqueda", ""}});
  EXPECT_EQ(value("nombre"), "Kiosco Sol");
  EXPECT_EQ(value("telefono"), "11 2222");
  EXPECT_EQ(value("modalidad"), "cuenta_corriente");
}

// The catalog is a single record in meta with prices in cents. A stock of 3 is announced as
// "quedan 3", while a stock of -1 adds nothing to the option.
TEST_F(DeliveryFormTest, ACatalogProductFillsDescriptionAndAmount) {
  seed("meta", R"({"key":"catalogo","precios":[)"
               R"({"id":"p1","nombre":"Queso cremoso","precio":150000,"stock":3},)"
               R"({"id":"p2","nombre":"Salame","precio":150050,"stock":-1}]})");
  std::string html = app.render(kNew);
  EXPECT_TRUE(shows(html, ">Sin producto de la lista</option>"));
  EXPECT_TRUE(shows(html, ">Queso cremoso · $ 1.500,00 · quedan 3</option>"));
  EXPECT_TRUE(shows(html, ">Salame · $ 1.500,50</option>"));

  // The posted position is the index in the price list, not the product's id. The amount is
  // written as a person would type it: 150000 cents become "1500" without decimals and 150050
  // become "1500,50".
  const struct {
    std::string_view position, descripcion, monto;
  } cases[] = {{"0", "Queso cremoso", "1500"}, {"1", "Salame", "1500,50"}};
  for (const auto& c : cases) {
    // The description posted along must lose against the product's name.
    send("entrega.producto", {{"producto", std::string(c.position)}, {"descripcion", "otra cosa"}});
    EXPECT_EQ(value("descripcion"), c.descripcion);
    EXPECT_EQ(value("monto"), c.monto);
    html = app.render(kNew);
    EXPECT_TRUE(shows(html, R"(<option value="" selected="">Sin producto)"))
        << "the selector goes back to its first option";
    // The text stops at the comma so that it fits both products, 1.500,00 and 1.500,50.
    EXPECT_TRUE(shows(html, "Equivale a $ 1.500,")) << c.position;
  }
  // Empty, past the end, not a number and negative: none of them picks a product, so the
  // description typed by hand stays.
  for (std::string_view odd : {"", "7", "x", "-1"}) {
    send("entrega.producto", {{"producto", std::string(odd)}, {"descripcion", "a mano"}});
    EXPECT_EQ(value("descripcion"), "a mano") << odd;
  }
}

// Names, phones and descriptions may contain markup characters and must come out escaped. The
// customer is checked twice because the search list and the chosen card both print the name.
TEST_F(DeliveryFormTest, TypedTextsShowAsText) {
  seed("clientes", R"({"id":"c1","nombre":"<b>x</b>","telefono":"<i>1</i>"})");
  std::string html = app.render(kNew);
  EXPECT_TRUE(shows(html, "&lt;b&gt;x&lt;/b&gt;"));
  EXPECT_FALSE(shows(html, "<b>x</b>"));
  EXPECT_FALSE(shows(html, "<i>1</i>"));
  send("entrega.cliente", {{"_valor", "c1"}, {"descripcion", "<script>alert(1)</script>"}});
  html = app.render(kNew);
  EXPECT_FALSE(shows(html, "<script>alert"));
  EXPECT_TRUE(shows(html, "&lt;b&gt;x&lt;/b&gt;"));
}

// Adds the customer that the orders in these tests name, so that an order can bring its customer
// into the form.
class DeliveryPrefillTest : public DeliveryScreenTest {
 protected:
  void SetUp() override {
    DeliveryScreenTest::SetUp();
    seed("clientes", R"({"id":"c1","nombre":"Almacén Don Tito"})");
  }
};

// The amount is the subtotal before the discount, and the total stands in when the subtotal is 0.
// A percentage is stored as it reads, 12.5 becoming "12,5", but a discount by amount is in cents,
// 5050 becoming "50,50". An empty or absent date gives today. In the last case 1000.5 is not a
// whole number of cents, so the amount stays empty, and a discount of 0 leaves its type empty too.
TEST_F(DeliveryPrefillTest, AnOrderFillsTheFormOnce) {
  const struct {
    std::string_view order;
    std::string_view fecha, monto, tipo, valor;
  } cases[] = {
      {R"("fecha":"2026-03-12","subtotal":220000,"descuento_tipo":"porcentaje",)"
       R"("descuento_valor":12.5,"descuento":27500,"total":192500)",
       "2026-03-12", "2200", "porcentaje", "12,5"},
      {R"("fecha":"","subtotal":0,"total":450050,"descuento_tipo":"importe","descuento":5050,)"
       R"("descuento_valor":5050)",
       "2026-03-10", "4500,50", "importe", "50,50"},
      {R"("subtotal":1000.5,"total":1000.5,"descuento_tipo":"porcentaje","descuento_valor":0,)"
       R"("descuento":0)",
       "2026-03-10", "", "", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "p" + std::to_string(++n);
    seed("preventas", R"({"id":")" + id + R"(","cliente_id":"c1","descripcion":"Queso x 2",)" +
                          R"("estado":"pendiente",)" + std::string(c.order) + "}");
    // Straight from one order to the next: each opens its own form.
    const std::string html = app.render(std::string(kNew) + "?preventa=" + id);
    EXPECT_EQ(value("fecha"), c.fecha) << id;
    EXPECT_EQ(value("cliente_id"), "c1");
    EXPECT_EQ(value("descripcion"), "Queso x 2");
    EXPECT_EQ(value("monto"), c.monto) << id;
    EXPECT_EQ(value("descuento_tipo"), c.tipo) << id;
    EXPECT_EQ(value("descuento_valor"), c.valor) << id;
    EXPECT_TRUE(shows(html, "Almacén Don Tito"));
  }

  // The edit goes to the form of the last order opened. Storing that order again with another text
  // then stands for a change arriving while someone is typing.
  send("entrega.escribir", {{"descripcion", "Queso x 3"}}, std::string(kNew) + "?preventa=p3");
  seed("preventas", R"({"id":"p3","cliente_id":"c1","descripcion":"Cambiado","total":9900})");
  app.render(std::string(kNew) + "?preventa=p3");
  EXPECT_EQ(value("descripcion"), "Queso x 3") << "a later change of the order does not refill";
}

// An order that is not in the store yet must not use up the one filling. The second visit to the
// same route finds it and fills the form; without a subtotal the total of 1000 cents gives "10".
TEST_F(DeliveryPrefillTest, AnOrderThatArrivesLaterFillsTheFormWhenFound) {
  const std::string route = std::string(kNew) + "?preventa=p9";
  app.render(route);
  EXPECT_EQ(value("descripcion"), "");
  seed("preventas", R"({"id":"p9","cliente_id":"c1","descripcion":"Llegó","total":1000})");
  app.render(route);
  EXPECT_EQ(value("descripcion"), "Llegó");
  EXPECT_EQ(value("monto"), "10");
}

// The two orders differ in their state: "enviada" still waits for the office and shows the note,
// "pendiente" is already accepted and does not.
TEST_F(DeliveryPrefillTest, AnOrderNotYetAcceptedShowsTheNote) {
  const std::string kNote =
      "La oficina todavía no aceptó este pedido. No se puede registrar la entrega hasta que lo "
      "acepte.";
  seed("preventas",
       R"({"id":"e1","cliente_id":"c1","descripcion":"x","total":100,"estado":"enviada"})");
  seed("preventas",
       R"({"id":"a1","cliente_id":"c1","descripcion":"x","total":100,"estado":"pendiente"})");
  EXPECT_TRUE(shows(app.render(std::string(kNew) + "?preventa=e1"), kNote));
  app.render("/hoy");
  EXPECT_FALSE(shows(app.render(std::string(kNew) + "?preventa=a1"), kNote));
}

}  // namespace
}  // namespace quelvo::test
