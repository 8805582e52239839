// /clientes, /clientes/<id> and /portal: finding customers, what each owes, their deliveries and
// collections, and the correction of their data.
#include "office_screen_fixture.h"
#include "screens/customers/customer_search.h"

namespace quelvo::test {
namespace {

// Three customers cover the possible standings: c1 owes money, c3 has paid in advance and the
// second has no movements, but has an id and a name that need escaping. The tests press events and
// read the rendered pages, or look in the tables where the page can't show the result.
class Customers : public OfficeScreenTest {
 protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    seed(
        "clientes",
        R"({"id":"c1","nombre":"José Pérez","razon_social":"Distribuidora Sur SA","cuit":"20123456786","telefono":"11 4444-5555","domicilio":"Av. Mitre 123","modalidad":"cuenta_corriente","plazo_dias":30,"condicion_iva":"responsable_inscripto"})");
    // The id holds a space, a slash and a non-ASCII letter to test the encoding of routes, the
    // name holds angle brackets to test HTML escaping, and the position 0, 0 has to count as none.
    seed(
        "clientes",
        R"({"id":"c 2/ñ","nombre":"Almacén <Tito>","modalidad":"contrarreembolso","domicilio":"Belgrano 50","localidad":"Quilmes","latitud":0,"longitud":0})");
    seed("clientes", R"({"id":"c3","nombre":"Paga Antes"})");
    // What c1 owes starts here: 100000 - 40000 = 60000 cents unpaid. Less the collection k1 of
    // 10000, that leaves 50000, the $ 500,00 on the pages.
    seed(
        "entregas",
        R"({"id":"e1","cliente_id":"c1","fecha":"2026-03-01","descripcion":"Pan","monto_total":100000,"monto_cobrado":40000,"estado":"falta_diferencia","updated_at":"2026-03-01T10:00:00.000Z"})");
    seed(
        "entregas",
        R"({"id":"e2","cliente_id":"c1","fecha":"2026-03-05","descripcion":"Queso","monto_total":20000,"monto_cobrado":20000,"estado":"pagado"})");
    // A delivery not made adds nothing to the debt, which would otherwise be $ 800,00. It has the
    // same day as e1 but a later change, which decides their order.
    seed(
        "entregas",
        R"({"id":"e3","cliente_id":"c1","fecha":"2026-03-01","descripcion":"Leche","monto_total":30000,"monto_cobrado":0,"estado":"no_abono","resultado":"no_realizada","updated_at":"2026-03-01T12:00:00.000Z"})");
    // The oldest of the four, so it is the one the portal leaves out.
    seed(
        "entregas",
        R"({"id":"e4","cliente_id":"c1","fecha":"2026-02-01","descripcion":"Yerba","monto_total":10000,"monto_cobrado":10000,"estado":"pagado"})");
    seed(
        "cobros",
        R"({"id":"k1","cliente_id":"c1","fecha":"2026-03-06","monto":10000,"detalle":"Efectivo"})");
    // A collection with no delivery behind it gives a balance of -50000, a credit of $ 500,00.
    seed("cobros", R"({"id":"k2","cliente_id":"c3","fecha":"2026-03-06","monto":50000})");
  }
};

// The matching functions need just a row, so this test runs without the fixture.
TEST(CustomerSearch, ListByFiveFieldsPortalByNameWithAccents) {
  const store::Row cliente = store::Row::from_object(
      boost::json::parse(
          R"({"nombre":"José Pérez","razon_social":"Distribuidora Sur","cuit":"20123456786","telefono":"11 4444-5555","domicilio":"Av. Mitre 123"})")
          .as_object(),
      "c1");
  // Between them the searches hit the name, business name, tax number, phone and address. "jose"
  // finds "José" because the list compares without accents; "345678" shows that a part from the
  // middle of a number is enough.
  const struct {
    std::string_view list_search;  // in comparison form, as the screen passes it
    bool found;
  } list_cases[] = {{"", true},     {"jose", true},  {"sur", true},  {"345678", true},
                    {"4444", true}, {"mitre", true}, {"tito", false}};
  for (const auto& c : list_cases)
    EXPECT_EQ(screens::list_search_matches(cliente, c.list_search), c.found) << c.list_search;
  // The portal looks at the name alone and keeps accents, so "jose" fails where "josé" succeeds,
  // and the address word "mitre" finds nothing.
  const struct {
    std::string_view portal_search;  // lower case, as the screen passes it
    bool found;
  } portal_cases[] = {
      {"", true}, {"josé", true}, {"jose", false}, {"mitre", false}, {"pérez", true}};
  for (const auto& c : portal_cases)
    EXPECT_EQ(screens::portal_search_matches(cliente, c.portal_search), c.found) << c.portal_search;
}

TEST_F(Customers, ListShowsEachCustomersLineAndState) {
  const std::string html = app.render("/clientes");
  // In the route the space becomes %20, the slash %2F and ñ its two UTF-8 bytes, %C3%B1. Left as
  // it is, the slash would read as another path segment. The customer with no mode stored is shown
  // as "Contrarreembolso", and one in credit counts as up to date.
  for (
      std::string_view shown :
      {R"(data-ruta="/clientes/c1"><span class="fila-texto"><span>José Pérez</span><small>Distribuidora Sur SA · Cuenta corriente · 20-12345678-6 · Debe $ 500,00</small></span><span class="pildora tono-info">Cuenta corriente</span>)",
       R"(data-ruta="/clientes/c%202%2F%C3%B1")",
       "<span>Almacén &lt;Tito&gt;</span><small>Contrarreembolso</small>",
       "<small>Contrarreembolso · A favor $ 500,00</small></span><span class=\"pildora "
       "tono-bien\">Al día</span>"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  // Sorted by name, not by the order of seeding, in which José comes first.
  EXPECT_LT(html.find("Almacén"), html.find("José"));
  EXPECT_LT(html.find("José"), html.find("Paga Antes"));
  // "3456" lies within the tax number of José, "BELGRANO" is an address in another case and
  // "almacen" lacks its accent.
  const struct {
    std::string_view search, found, not_found;
  } cases[] = {{"3456", "José Pérez", "Almacén"},
               {"BELGRANO", "Almacén", "José Pérez"},
               {"almacen", "Almacén", "Paga Antes"},
               {"zzz", "No hay clientes con ese nombre.", "José Pérez"}};
  for (const auto& c : cases) {
    // The screen keeps the search, so the next plain render is already filtered, and each press
    // replaces the search before it.
    press("/clientes", {{"_evento", "clientes.buscar"}, {"buscar", std::string(c.search)}});
    const std::string found = app.render("/clientes");
    EXPECT_TRUE(shows(found, c.found)) << c.search;
    // The tag in front limits the check to the name line of a row.
    EXPECT_FALSE(shows(found, std::string("<span>") + std::string(c.not_found))) << c.search;
  }
}

TEST_F(Customers, NoCustomersAtAll) {
  // An empty table gets its own text, different from the one for a search that finds nobody.
  for (std::string_view id : {"c1", "c 2/ñ", "c3"}) app.tables->table("clientes").remove(id);
  EXPECT_TRUE(
      shows(app.render("/clientes"), "Aún no hay clientes. Se registran al cargar una entrega."));
}

// Deliveries latest first (a delivery not made included), then collections; a credit reads as such.
TEST_F(Customers, DetailOfACustomer) {
  const std::string html = app.render("/clientes/c1");
  // The ampersand in a route is written &amp; because it stands inside an HTML attribute. For e1
  // the page gives both parts of its total: 400 collected and 600 missing make 1.000.
  for (std::string_view shown :
       {"<h1>José Pérez</h1>", R"(<p class="monto-grande">$ 500,00</p><strong>Deuda</strong>)",
        "Cuenta corriente · 11 4444-5555", "Av. Mitre 123",
        "Distribuidora Sur SA · 20-12345678-6 · Responsable inscripto",
        R"(data-ruta="/facturas/nueva/P?cliente=c1">Hacer un presupuesto)", ">Registrar cobro<",
        "Corregir datos del cliente", "Cobrado $ 400,00 · Falta $ 600,00",
        R"(data-ruta="/facturas/nueva/P?cliente=c1&amp;entrega=e1")",
        "<span>06/03/2026</span><small>Efectivo</small></div><strong>$ 100,00</strong>",
        "Ese punto queda en el servidor.", "Guardar mi ubicación"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_TRUE(shows(html, R"(query=Av.%20Mitre%20123" target="_blank")"))
      << "no position: the address";
  // Queso is from 05/03. Leche and Pan share 01/03, so the change at 12:00 goes before the one at
  // 10:00. Yerba, from February, closes the list.
  const std::size_t queso = html.find("<p>Queso</p>"), leche = html.find("<p>Leche</p>"),
                    pan = html.find("<p>Pan</p>"), yerba = html.find("<p>Yerba</p>");
  ASSERT_NE(leche, std::string::npos);
  EXPECT_TRUE(queso < leche && leche < pan && pan < yerba) << "by date, then latest change";

  // The detail page shows a credit as a negative amount with its own label.
  const std::string credit = app.render("/clientes/c3");
  EXPECT_TRUE(
      shows(credit, R"(<p class="monto-grande">-$ 500,00</p><strong>Saldo a favor</strong>)"));
  EXPECT_TRUE(shows(credit, "Sin entregas."));
  // The portal shows the same credit as zero, so a customer's advance does not appear there.
  EXPECT_TRUE(shows(app.render("/portal"), "<span>Paga Antes</span><strong>$ 0,00</strong>"));

  // The encoded route has to decode back to the id with the slash in it.
  const std::string odd = app.render("/clientes/c%202%2F%C3%B1");
  EXPECT_TRUE(shows(odd, "<h1>Almacén &lt;Tito&gt;</h1>"));
  // The address and the locality are joined with a comma, and the whole is then encoded for the
  // query.
  EXPECT_TRUE(
      shows(odd, "https://www.google.com/maps/search/?api=1&amp;query=Belgrano%2050%2C%20Quilmes"))
      << "a position of 0, 0 falls back to the address";
  EXPECT_FALSE(shows(odd, "Ubicación guardada en este dispositivo"));
  EXPECT_TRUE(shows(odd, "Sin cobros adicionales."));
}

TEST_F(Customers, UnknownIdShowsNoButtons) {
  const std::string html = app.render("/clientes/nadie");
  EXPECT_TRUE(shows(html, "No se encontró ese cliente."));
  EXPECT_TRUE(shows(html, "<h1>Cliente</h1>"));
  for (std::string_view absent : {"Corregir datos", "Registrar cobro", "Guardar mi ubicación"})
    EXPECT_FALSE(shows(html, absent)) << absent;
  // Nothing is expected of this press except that it does no harm when there is no record to
  // correct; going back must still work after it.
  press("/clientes/nadie", {{"_evento", "cliente.corregir"}});
  // press returns the route the screen moves to.
  EXPECT_EQ(press("/clientes/nadie", {{"_evento", "cliente.volver"}}), "/clientes");
}

TEST_F(Customers, CollectingLeavesTheCustomerForCollections) {
  app.render("/clientes/c1");
  EXPECT_EQ(press("/clientes/c1", {{"_evento", "cliente.cobrar"}}), "/cobros");
  // The route carries no id: the chosen customer travels in the window state, where the
  // collections screen can pick it up.
  EXPECT_EQ(app.window.cobro_cliente, "c1");
}

// Switching to "Contrarreembolso" clears the term; a refusal keeps what was typed.
TEST_F(Customers, CorrectionOfTheCustomersData) {
  app.render("/clientes/c1");
  press("/clientes/c1", {{"_evento", "cliente.corregir"}});
  // The form opens with the stored data as a person writes it: the eleven digits of the tax number
  // get their dashes.
  std::string form = app.render("/clientes/c1");
  for (std::string_view shown :
       {R"(name="nombre" type="text" value="José Pérez")",
        R"(name="cuit" type="text" value="20-12345678-6")",
        R"(name="plazo" type="text" value="30" maxlength="3" inputmode="numeric")",
        R"(<option value="responsable_inscripto" selected="">)", "Guardar datos"})
    EXPECT_TRUE(shows(form, shown)) << shown;

  // Each case breaks one rule and keeps the other fields valid, so the message can have just one
  // cause. A name of one space counts as missing. The check digit of 20-12345678 is 6: the
  // weighted sum is 148, 148 mod 11 is 5, and 11 - 5 = 6, so a final 0 is refused.
  const struct {
    std::string_view plazo, nombre, cuit, message;
  } refusals[] = {{"400", "José Pérez", "20123456786",
                   "El plazo de cuenta corriente es una cantidad de días, hasta 365."},
                  {"30", " ", "20123456786", "Falta el nombre."},
                  {"30", "José Pérez", "20-12345678-0", "El CUIT o CUIL no es válido."}};
  // A refusal leaves the form open, which lets the next case save again without pressing
  // "cliente.corregir".
  for (const auto& r : refusals) {
    press("/clientes/c1", {{"_evento", "cliente.guardar"},
                           {"nombre", std::string(r.nombre)},
                           {"plazo", std::string(r.plazo)},
                           {"cuit", std::string(r.cuit)}});
    form = app.render("/clientes/c1");
    EXPECT_TRUE(shows(form, std::string(R"(role="alert">)") + std::string(r.message))) << r.message;
    // The typed term must come back even when it is the value refused, as with 400.
    EXPECT_TRUE(
        shows(form, std::string(R"(name="plazo" type="text" value=")") + std::string(r.plazo)))
        << r.message;
  }
  // After three refusals the stored record still has its first term.
  EXPECT_EQ((*app.tables->table("clientes").get("c1"))[store::FieldKey("plazo_dias")].integer(),
            30);

  // The press carries a term of 400, which would be refused for "cuenta_corriente". Changing the
  // mode drops the field, so that value can't block the save that follows.
  press("/clientes/c1", {{"_evento", "cliente.modalidad"},
                         {"_valor", "contrarreembolso"},
                         {"nombre", "José Pérez"},
                         {"cuit", "20123456786"},
                         {"plazo", "400"}});
  EXPECT_FALSE(shows(app.render("/clientes/c1"), "Plazo en días"));
  // Just the phone is sent. The name, tax number and mode come from what the form kept after the
  // press before, and the save would fail on the name if they were lost.
  press("/clientes/c1", {{"_evento", "cliente.guardar"}, {"telefono", "11 5555-0000"}});
  const std::string saved = app.render("/clientes/c1");
  EXPECT_TRUE(shows(saved, "Datos del cliente actualizados."));
  EXPECT_TRUE(shows(saved, "Contrarreembolso · 11 5555-0000"));
  const store::Row* cliente = app.tables->table("clientes").get("c1");
  // A cleared term may be stored as null or left out; both mean that there is none.
  EXPECT_TRUE((*cliente)[store::FieldKey("plazo_dias")].missing() ||
              (*cliente)[store::FieldKey("plazo_dias")].is_null());
  EXPECT_EQ((*cliente)[store::FieldKey("modalidad")].str(), "contrarreembolso");
  EXPECT_EQ((*cliente)[store::FieldKey("condicion_iva")].str(), "responsable_inscripto")
      << "the fiscal fields go as they were filled in";
}

// A position is noted for the next screen that shows notices, not shown while the page stays.
TEST_F(Customers, SavingTheLocationLeavesANoticeForTheNextScreen) {
  // The first two events report that the phone gave no position, by a code in "_valor"; the others
  // carry coordinates, of which 0, 0 is taken as a failed reading. The good position comes last
  // because the checks after the loop need it saved.
  const struct {
    shell::Form event;
    std::string_view notice;
  } cases[] = {
      {{{"_valor", "sin-servicio"}}, "Este teléfono no entregó la ubicación."},
      {{{"_valor", "sin-lectura"}},
       "No se pudo leer la ubicación. Puede abrir el mapa con el domicilio."},
      {{{"latitud", "0"}, {"longitud", "0"}}, "No se pudo leer la ubicación."},
      {{{"latitud", "-34.6037"}, {"longitud", "-58.3816"}}, "Ubicación guardada."},
  };
  for (const auto& c : cases) {
    app.render("/clientes/c1");
    // The cases are constant, so the event name is added to a copy.
    shell::Form event = c.event;
    event["_evento"] = "cliente.ubicacion";
    press("/clientes/c1", event);
    // The full stop in "Ubicación guardada." matters here: the page also has "Ubicación guardada
    // en este dispositivo", which must not count as the notice.
    EXPECT_FALSE(shows(app.render("/clientes/c1"), c.notice)) << c.notice;
    // Rendering the list takes the role of moving to another screen.
    EXPECT_TRUE(shows(app.render("/clientes"), c.notice)) << c.notice;
  }
  const std::string html = app.render("/clientes/c1");
  EXPECT_TRUE(shows(html, "Ubicación guardada en este dispositivo"));
  // A saved position replaces the address in the map link.
  EXPECT_TRUE(shows(html, "query=-34.6037,-58.3816"));
}

TEST_F(Customers, PortalFindsByNameOnlyWithAccentsKept) {
  std::string html = app.render("/portal");
  // The portal gives the full total of a delivery, so Pan reads $ 1.000,00 although 400 was
  // collected. A missing phone gets a text in its place.
  for (std::string_view shown :
       {"<h1>Portal de clientes</h1>", "<span>José Pérez</span><strong>$ 500,00</strong>",
        "11 4444-5555 · Av. Mitre 123", "Sin teléfono · Belgrano 50",
        "05/03/2026 · Queso · $ 200,00", "01/03/2026 · Leche · $ 300,00",
        "01/03/2026 · Pan · $ 1.000,00"})
    EXPECT_TRUE(shows(html, shown)) << shown;
  EXPECT_FALSE(shows(html, "Yerba")) << "only the three latest deliveries";
  // The spaces around the search are trimmed and É is lowered to é, but no accent is removed.
  const struct {
    std::string_view search;
    bool found;
  } cases[] = {{"  JOSÉ ", true}, {"jose", false}, {"mitre", false}};
  for (const auto& c : cases) {
    press("/portal", {{"_evento", "portal.buscar"}, {"buscar", std::string(c.search)}});
    html = app.render("/portal");
    EXPECT_EQ(shows(html, "<span>José Pérez</span>"), c.found) << c.search;
    // No other customer matches these searches either, so the page has to show its empty text.
    if (!c.found) {
      EXPECT_TRUE(shows(html, "No hay clientes con ese nombre.")) << c.search;
    }
  }
}

// A list that grows with the years shows its first fifty rows, then fifty more at each press.
TEST_F(Customers, LongListsShowTheirFirstRows) {
  // Starting at 1000 gives all the names four digits, so text order is also number order, and
  // "Zeta" sorts after the three seeded names.
  for (int i = 0; i < 120; ++i)
    seed("clientes", R"({"id":"n)" + std::to_string(i) + R"(","nombre":"Zeta )" +
                         std::to_string(1000 + i) + "\"}");
  // Renders the list anew and counts the Zeta rows, together with whether the button for more is
  // there.
  const auto rows = [&] {
    const std::string html = app.render("/clientes");
    std::size_t count = 0;
    for (std::size_t at = html.find("<span>Zeta "); at != std::string::npos;
         at = html.find("<span>Zeta ", at + 1))
      ++count;
    return std::make_pair(count, shows(html, "Mostrar más"));
  };
  // 50 rows less the other three give 47. One press makes it 100 - 3 = 97, and the second raises
  // the limit to 150, above the 123 customers, so all 120 appear and the button goes.
  EXPECT_EQ(rows(), std::make_pair(std::size_t{47}, true)) << "three other customers come first";
  // The value names the list to extend.
  press("/clientes", {{"_evento", "lista.mas"}, {"_valor", "clientes"}});
  EXPECT_EQ(rows(), std::make_pair(std::size_t{97}, true));
  press("/clientes", {{"_evento", "lista.mas"}, {"_valor", "clientes"}});
  EXPECT_EQ(rows(), std::make_pair(std::size_t{120}, false));
}

}  // namespace
}  // namespace quelvo::test
