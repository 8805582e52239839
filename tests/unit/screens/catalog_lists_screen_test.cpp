// The list editor as the office uses it: adding keeps what was typed when refused, a count is
// changed in the list when its input is left, an entry is removed at once, and each screen saves
// only its own list.
#include <boost/json/serialize.hpp>

#include "office_screen_fixture.h"
#include "shell/actions/catalog_actions.h"

namespace quelvo::test {
namespace {

namespace json = boost::json;

// Drives the screens through press and render, then checks the outcome in two places: the HTML a
// user would get and the catalogue held in the store. The helpers read the store again on each
// call, so they can be used before and after an event.
class CatalogListsScreen : public OfficeScreenTest {
 protected:
  // Returns the whole list as text, so a comparison catches extra keys and extra entries as well
  // as wrong values.
  std::string list(std::string_view name) {
    return json::serialize(shell::catalogo(*app.store).at(name));
  }
  // The time of the catalogue document's last write, or an empty string while there is no
  // document. Comparing it before and after an event shows whether something was written, even
  // when the content would have come out the same.
  std::string stamp() {
    const store::Row* document = app.tables->table("meta").get("catalogo");
    return document ? document->to_object().at("updated_at").as_string().c_str() : "";
  }
  // All three product fields are sent on each call, so a later add replaces what an earlier
  // refused one left in the form. The default empty stock creates a product without a count.
  void add_product(std::string nombre, std::string precio, std::string stock = "") {
    press("/precios", {{"_evento", "catalogo.agregar"},
                       {"nombre", nombre},
                       {"precio", precio},
                       {"stock", stock}});
  }
  // Ids are assigned when the entry is added, so tests read them back instead of predicting them.
  // The list must already hold an entry, because at(0) throws on an empty array.
  std::string first_id(std::string_view name) {
    return shell::catalogo(*app.store).at(name).as_array().at(0).at("id").as_string().c_str();
  }
};

// Nothing is added before rendering, so the empty-list text of each route can be checked together
// with its fixed texts.
TEST_F(CatalogListsScreen, EachRouteShowsItsTextsAndItsEmptyList) {
  const struct {
    std::string_view route, title, detail, empty, caption;
  } cases[] = {
      {"/vendedores", "Vendedores",
       "Quienes toman los pedidos. La comisión se calcula sobre lo cobrado.",
       "Todavía no hay vendedores.", "Comisión %"},
      {"/precios", "Lista de productos",
       "La cantidad que escribe es la existencia física. Los pedidos abiertos reservan y bajan lo "
       "disponible. Facturar no descuenta. Si vuelve mercadería, anote la cantidad a mano.",
       "Todavía no hay productos cargados.", "Cantidad en existencia"},
      {"/proveedores", "Proveedores", "Quienes venden la mercadería", "Todavía no hay proveedores.",
       "Rubro"},
  };
  for (const auto& c : cases) {
    std::string html = app.render(c.route);
    for (std::string_view text :
         {c.title, c.detail, c.empty, c.caption, std::string_view(">Agregar<")})
      EXPECT_TRUE(shows(html, text)) << c.route << ": " << text;
    EXPECT_FALSE(shows(html, ">Volver<")) << c.route;
  }
  EXPECT_TRUE(
      shows(app.render("/precios"), "Puede dejarla vacía. Un cero significa que no queda nada."));
  EXPECT_TRUE(shows(app.render("/vendedores"),
                    "Se aplica sobre lo cobrado de sus pedidos. Vacío es cero."));
}

TEST_F(CatalogListsScreen, APriceTypedWithAThousandsPointIsStoredInCentsAndTheFormEmpties) {
  add_product("Queso cremoso", "1.500");
  EXPECT_EQ(list("precios"), R"([{"id":")" + first_id("precios") +
                                 R"(","nombre":"Queso cremoso","precio":150000}])");
  std::string html = app.render("/precios");
  EXPECT_TRUE(shows(html, "$ 1.500,00"));
  EXPECT_TRUE(shows(html, R"(aria-label="Cantidad de Queso cremoso")"));
  // The name still appears on the page as the new list entry and in its label. Looking for it
  // inside a value attribute singles out the form input.
  EXPECT_FALSE(shows(html, R"(value="Queso cremoso")")) << "the form is emptied";
  EXPECT_FALSE(shows(html, "Todavía no hay productos cargados."));
}

// The cases run one after another on the same screen without resetting it. Each message is matched
// directly behind the opening of the alert, so the alert has to begin with the message of the
// current refusal and not with one left over from the case before.
TEST_F(CatalogListsScreen, ARefusalShowsItsMessageKeepsTheTypedTextsAndSavesNothing) {
  const struct {
    std::string_view precio, stock, message;
  } cases[] = {
      {"", "", "Falta precio."},
      {"0", "", "El precio tiene que ser mayor a cero."},
      {"100", "12,5", "La cantidad tiene que ser un número entero, desde cero."},
      {"100", "-3", "La cantidad tiene que ser un número entero, desde cero."},
  };
  for (const auto& c : cases) {
    add_product("Queso", std::string(c.precio), std::string(c.stock));
    std::string html = app.render("/precios");
    EXPECT_TRUE(shows(html, std::string(R"(role="alert">)") + std::string(c.message)))
        << c.precio << " " << c.stock;
    EXPECT_TRUE(shows(html, R"(value="Queso")"));
    EXPECT_TRUE(shows(html, std::string(R"(value=")") + std::string(c.stock) + "\""));
  }
  // Checked once after the loop, which covers all the refusals together: had one of them saved an
  // entry, the list would not be empty here.
  EXPECT_EQ(list("precios"), "[]");
  add_product("Queso", "100");
  EXPECT_FALSE(shows(app.render("/precios"), R"(role="alert")")) << "a successful add clears it";
}

TEST_F(CatalogListsScreen, LeavingACountSavesOnlyAWholeNumberThatChanged) {
  add_product("Queso", "100", "10");
  const std::string id = first_id("precios");
  // Sends what leaving a count input sends: the entry in _valor, the field to change in _campo and
  // the typed text under "cantidad", whatever the field is called.
  auto leave = [&](std::string typed) {
    press("/precios", {{"_evento", "catalogo.cambiar"},
                       {"_valor", id},
                       {"_campo", "stock"},
                       {"cantidad", typed}});
  };
  const std::string saved = stamp();
  // Time moves on after the stamp is read, so a needless write made at the new time would carry a
  // different stamp and be noticed.
  app.now += std::chrono::seconds(5);
  leave("10");
  EXPECT_EQ(stamp(), saved) << "the same count saves nothing";
  leave("12,5");
  EXPECT_EQ(stamp(), saved);
  // Unlike the form for a new entry, the list does not keep a refused text: the input goes back to
  // the stored 10.
  EXPECT_TRUE(shows(app.render("/precios"), R"(value="10")")) << "the stored count comes back";
  leave("7");
  EXPECT_EQ(list("precios"),
            R"([{"id":")" + id + R"(","nombre":"Queso","precio":10000,"stock":7}])");
  leave("");
  EXPECT_EQ(list("precios"), R"([{"id":")" + id + R"(","nombre":"Queso","precio":10000}])");
  // The event names its own field, so the handler has to check it. Here "1" is a valid whole
  // number and the entry exists, yet the price stays at 10000 because precio is not among the
  // fields edited in the list.
  press("/precios",
        {{"_evento", "catalogo.cambiar"}, {"_valor", id}, {"_campo", "precio"}, {"cantidad", "1"}});
  EXPECT_EQ(list("precios"), R"([{"id":")" + id + R"(","nombre":"Queso","precio":10000}])")
      << "only a field edited in the list changes there";
}

// The three lists live in one catalogue, so a screen that wrote back more than its own list could
// wipe out a neighbour. Each list gets one entry, the supplier is then removed with a single press
// and no confirmation, and the sizes at the end show that the other two kept theirs.
TEST_F(CatalogListsScreen, EachScreenSavesOnlyItsListAndRemovesAtOnce) {
  press("/vendedores",
        {{"_evento", "catalogo.agregar"}, {"nombre", "Luis"}, {"telefono", ""}, {"comision", "5"}});
  press("/proveedores",
        {{"_evento", "catalogo.agregar"}, {"nombre", "La Serenísima"}, {"rubro", "Lácteos"}});
  add_product("Queso", "100");
  EXPECT_TRUE(shows(app.render("/vendedores"), "<small>5 %</small>"));
  EXPECT_TRUE(shows(app.render("/proveedores"), "<small>Lácteos</small>"));
  press("/proveedores", {{"_evento", "catalogo.quitar"}, {"_valor", first_id("proveedores")}});
  EXPECT_EQ(list("proveedores"), "[]");
  EXPECT_TRUE(shows(app.render("/proveedores"), "Todavía no hay proveedores."));
  EXPECT_EQ(shell::catalogo(*app.store).at("vendedores").as_array().size(), 1u);
  EXPECT_EQ(shell::catalogo(*app.store).at("precios").as_array().size(), 1u);
}

// Names and details reach the page escaped. Both the escaped form and the absence of the raw tag
// are checked, since a page could contain the two at once.
TEST_F(CatalogListsScreen, TextsTypedByPeopleAreShownAsText) {
  press("/proveedores", {{"_evento", "catalogo.agregar"},
                         {"nombre", "<b>Don Pepe</b>"},
                         {"rubro", "<script>alert(1)</script>"}});
  std::string html = app.render("/proveedores");
  EXPECT_TRUE(shows(html, "&lt;b&gt;Don Pepe&lt;/b&gt;"));
  EXPECT_TRUE(shows(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_FALSE(shows(html, "<script>alert"));
  // This name begins with a quote and a closing bracket, so it would also end an attribute value
  // if it were written into one without escaping.
  press("/proveedores", {{"_evento", "catalogo.agregar"}, {"nombre", "\"><img src=x>"}});
  EXPECT_FALSE(shows(app.render("/proveedores"), "<img src=x>"));
}

// Access depends on the role of the signed-in user, and it is checked for events as well as for
// drawing: the add is sent straight to a route this user cannot open, and the list stays empty.
TEST_F(CatalogListsScreen, APurchasesUserKeepsTheSuppliersButNotTheProducts) {
  app.store->sign_in({"compras", "u-2", "Carlos", {}});
  EXPECT_FALSE(shows(app.render("/proveedores"), "Acceso no autorizado"));
  EXPECT_TRUE(shows(app.render("/precios"), "Acceso no autorizado"));
  EXPECT_TRUE(shows(app.render("/vendedores"), "Acceso no autorizado"));
  add_product("Queso", "100");
  EXPECT_EQ(list("precios"), "[]");
}

}  // namespace
}  // namespace quelvo::test
