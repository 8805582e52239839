// /config/usuarios: the accounts list and its small lines, the new-account form and the changes an
// administrator makes, each through the store's rules. Ana, the signed-in administrator, is the
// fixture's.
#include <boost/json/serialize.hpp>

#include "access/access_digest.h"
#include "access/users.h"
#include "office_screen_fixture.h"

namespace quelvo::test {
namespace {

// The tests drive the screen through presses and then read the result twice, on the page and in
// the stored accounts. Accounts in states the form would refuse, such as one without a password,
// are written directly with add_users.
class UsersScreen : public OfficeScreenTest {
 protected:
  // Accounts written into the shared users document, as a sync from another device would.
  void add_users(std::string_view json_array) {
    // This is a copy, so the additions only count once put writes the document back. Nothing here
    // checks for repeated ids or names; the caller has to keep them distinct.
    boost::json::object document = app.store->document_object("usuarios");
    const boost::json::value users = boost::json::parse(json_array);
    for (const boost::json::value& user : users.as_array())
      document["lista"].as_array().push_back(user);
    app.tables->table("meta").put(document);
  }
  // Returns null when no account has exactly this name. The pointer leads into users_, which each
  // call fills again, so a result must not be kept across another call; the tests ask again after
  // every change.
  const access::User* user(std::string_view nombre) {
    users_ = shell::usuarios(*app.store);
    for (const access::User& u : users_)
      if (u.nombre == nombre) return &u;
    return nullptr;
  }
  std::string press_users(shell::Form form) { return press("/config/usuarios", std::move(form)); }
  // The form's fields carry the round of the form: 0 until a save empties it.
  shell::Form new_account(std::string nombre, std::string codigo, std::string confirma,
                          int round = 0) {
    const std::string n = std::to_string(round);
    return {{"_evento", "usuarios.guardar"},
            {"nombre-" + n, std::move(nombre)},
            {"codigo-" + n, std::move(codigo)},
            {"confirma-" + n, std::move(confirma)}};
  }
  // Keeps the accounts alive after user returns, as its pointer refers to them.
  std::vector<access::User> users_;
};

TEST_F(UsersScreen, CardsActiveFirstByNameWithTheirSmallLines) {
  const std::string hash = access::access_digest("5555");
  // Only u3 is marked as not active; the accounts without the activo field count as active. u4
  // lists its areas with administration first, and the card still shows them in the screen's own
  // order. Its name begins with Ñ, which plain byte order would place after Z, so the expected
  // list needs Spanish sorting. u5 has an empty hash and must be reported as lacking a password.
  add_users(
      R"([{"id":"u2","nombre":"Zoe","rol":"ventas","activo":true,"hash":")" + hash +
      R"("},{"id":"u3","nombre":"Beto","rol":"compras","activo":false,"hash":")" + hash +
      R"("},{"id":"u4","nombre":"Ñandú","rol":"mixto","areas":["administracion","ventas"],"hash":")" +
      hash + R"("},{"id":"u5","nombre":"Carla","rol":"general","hash":""},)" +
      R"({"id":"u6","nombre":"Dev","rol":"desarrollador","hash":")" + hash + R"("}])");
  const std::string html = app.render("/config/usuarios");
  const struct {
    std::string_view name, small;
  } cards[] = {
      {"Ana", "Administrador"}, {"Carla", "Usuario general · Falta la contraseña"},
      {"Dev", "Desarrollador"}, {"Ñandú", "Mixto · Ventas, Administración"},
      {"Zoe", "Ventas"},        {"Beto", "Compras · De baja"},
  };
  // Each card must stand further down the page than the one before, so the table checks the order
  // as well as the texts. The inactive account comes last although its name would place it second.
  std::size_t previous = 0;
  for (const auto& c : cards) {
    const std::size_t at = html.find("<h3>" + std::string(c.name) + "</h3><small>" +
                                     std::string(c.small) + "</small>");
    ASSERT_NE(at, std::string::npos) << c.name;
    EXPECT_GT(at, previous) << c.name << " keeps the list order";
    previous = at;
  }
  EXPECT_TRUE(shows(html, "Inactivo"));
  EXPECT_TRUE(shows(html, "Esta cuenta avisa las actualizaciones. No se cambia ni se elimina."));
  EXPECT_FALSE(shows(html, R"(name="rango-u6")")) << "the developer account has no selector";
  // Both searches start at this account's selector, so options belonging to cards above it cannot
  // satisfy the check.
  const std::size_t carla = html.find(R"(name="rango-u5")");
  ASSERT_NE(carla, std::string::npos);
  EXPECT_LT(html.find(">Usuario general<", carla), html.find(">Administrador<", carla))
      << "an older role comes first in its own selector";
  EXPECT_TRUE(shows(html, "u4|compras")) << "a mixed account has its area toggles";
}

TEST_F(UsersScreen, ANewAccountIsSavedAndTheFormStartsAgain) {
  EXPECT_TRUE(shows(app.render("/config/usuarios"), "aria-pressed=\"true\""));
  // The browser sends the typed name together with the choice of kind, and the screen has to put
  // it back when it draws the form again.
  press_users({{"_evento", "usuarios.tipo"}, {"_valor", "mixto"}, {"nombre-0", "Luisa"}});
  std::string html = app.render("/config/usuarios");
  ASSERT_TRUE(shows(html, "Pedidos y clientes.")) << "a mixed account shows its areas";
  EXPECT_TRUE(shows(html, R"(value="Luisa")")) << "the typed name survives the choice";
  // A mixed account starts with the sales area already marked, so adding purchases gives the two
  // areas expected below.
  press_users({{"_evento", "usuarios.area_nueva"}, {"_valor", "compras"}});
  press_users(new_account("Luisa", "1234", "1234"));
  html = app.render("/config/usuarios");
  EXPECT_TRUE(shows(html, "Cuenta guardada. Entra con su nombre y su contraseña."));
  // Stops here if the account was not stored, since the next lines follow the pointer.
  ASSERT_NE(user("Luisa"), nullptr);
  EXPECT_EQ(user("Luisa")->rol, "mixto");
  EXPECT_EQ(user("Luisa")->areas, (std::vector<std::string>{"ventas", "compras"}));
  // The save moved the form from round 0 to round 1, so the fields have new names and no value.
  EXPECT_TRUE(shows(html, R"(name="nombre-1" type="text" value="")"))
      << "a new round of empty fields";
  EXPECT_FALSE(shows(html, "Pedidos y clientes.")) << "back to a sales account";
}

TEST_F(UsersScreen, RefusedAccountsShowTheStoreMessageAndStoreNothing) {
  // Three digits and nine digits lie just outside the allowed 4 to 8. In the mixed case sales is
  // marked from the start, so toggling it leaves no area at all. " ana " repeats the
  // administrator's name once spaces and case are ignored.
  const struct {
    std::string_view tipo, area_toggle, nombre, codigo, confirma, message;
  } cases[] = {
      {"ventas", "", "Luis", "123", "123", "El código tiene entre 4 y 8 números."},
      {"ventas", "", "Luis", "123456789", "123456789", "El código tiene entre 4 y 8 números."},
      {"ventas", "", "Luis", "1234", "1235", "Los dos códigos no coinciden."},
      {"mixto", "ventas", "Luis", "1234", "1234", "Marque al menos un área."},
      {"ventas", "", "", "1234", "1234", "Falta el nombre de la persona."},
      {"ventas", "", " ana ", "1234", "1234", "Ya hay una persona con ese nombre."},
  };
  for (const auto& c : cases) {
    // Clears what the screen remembers, so the kind, areas and texts of one case do not carry over
    // into the next.
    app.window = {};
    press_users({{"_evento", "usuarios.tipo"}, {"_valor", std::string(c.tipo)}});
    if (!c.area_toggle.empty())
      press_users({{"_evento", "usuarios.area_nueva"}, {"_valor", std::string(c.area_toggle)}});
    press_users(new_account(std::string(c.nombre), std::string(c.codigo), std::string(c.confirma)));
    const std::string html = app.render("/config/usuarios");
    EXPECT_TRUE(shows(html, c.message)) << c.message;
    // Only the fixture's administrator may exist after a refusal.
    EXPECT_EQ(shell::usuarios(*app.store).size(), 1u) << c.message;
    EXPECT_TRUE(shows(html, R"(name="nombre-0")")) << "the form keeps its fields";
  }
}

TEST_F(UsersScreen, AnAccountMadeMixedStartsWithTheAreasItsRoleCovered) {
  // A finance account had purchases only, while a general one or an administrator covered all
  // three areas. The areas are compared in this fixed order.
  const struct {
    std::string_view rol;
    std::vector<std::string> areas;
  } cases[] = {
      {"ventas", {"ventas"}},
      {"compras", {"compras"}},
      {"financiera", {"compras"}},
      {"general", {"ventas", "compras", "administracion"}},
      {"administrador", {"ventas", "compras", "administracion"}},
  };
  for (const auto& c : cases) {
    // Every case uses the same id and name, which works only because the account is deleted at the
    // end of each pass.
    add_users(R"([{"id":"m","nombre":"Mara","rol":")" + std::string(c.rol) + R"(","hash":""}])");
    // The event carries the account in cuenta and the new role in the field named after its id, as
    // each card has its own selector.
    press_users({{"_evento", "usuarios.rango"}, {"cuenta", "m"}, {"rango-m", "mixto"}});
    ASSERT_NE(user("Mara"), nullptr);
    EXPECT_EQ(user("Mara")->rol, "mixto") << c.rol;
    EXPECT_EQ(user("Mara")->areas, c.areas) << c.rol;
    const std::string html = app.render("/config/usuarios");
    EXPECT_TRUE(shows(html, "m|administracion")) << "its area toggles show at once";
    press_users({{"_evento", "usuarios.eliminar"}, {"_valor", "m"}});
  }
}

TEST_F(UsersScreen, StateAreasDeletionAndPasswordsOfAnAccount) {
  add_users(R"([{"id":"m","nombre":"Mara","rol":"mixto","areas":["ventas"],"hash":""}])");
  // The value joins the account id and the area. Pressing an area that is not marked adds it to
  // the ones already there.
  press_users({{"_evento", "usuarios.area"}, {"_valor", "m|compras"}});
  EXPECT_EQ(user("Mara")->areas, (std::vector<std::string>{"ventas", "compras"}));
  // The same event switches the state both ways: the first press closes the account and the second
  // opens it again.
  press_users({{"_evento", "usuarios.estado"}, {"_valor", "m"}});
  EXPECT_TRUE(shows(app.render("/config/usuarios"), "Mara quedó de baja y no puede entrar."));
  EXPECT_FALSE(user("Mara")->activo);
  press_users({{"_evento", "usuarios.estado"}, {"_valor", "m"}});
  EXPECT_TRUE(shows(app.render("/config/usuarios"), "Mara volvió a estar activo."));

  // Opening the panel starts a new round of fields, so the code goes in codigo-1 and not in
  // codigo-0. The refused code does not advance the round, which is why the second attempt uses
  // the same names.
  press_users({{"_evento", "usuarios.panel"}, {"_valor", "m"}});
  EXPECT_TRUE(shows(app.render("/config/usuarios"), "Contraseña nueva"));
  press_users({{"_evento", "usuarios.guardar_clave"}, {"codigo-1", "12"}, {"confirma-1", "12"}});
  std::string html = app.render("/config/usuarios");
  EXPECT_TRUE(shows(html, "El código tiene entre 4 y 8 números."));
  EXPECT_TRUE(shows(html, "Contraseña nueva")) << "the panel stays open";
  press_users(
      {{"_evento", "usuarios.guardar_clave"}, {"codigo-1", "4321"}, {"confirma-1", "4321"}});
  html = app.render("/config/usuarios");
  EXPECT_TRUE(shows(html, "Contraseña actualizada. La anterior ya no sirve."));
  EXPECT_FALSE(shows(html, "Contraseña nueva"));
  // The store holds the digest of the code and not the code itself, so the check compares digests.
  EXPECT_EQ(user("Mara")->hash, access::access_digest("4321"));

  press_users({{"_evento", "usuarios.eliminar"}, {"_valor", "m"}});
  EXPECT_TRUE(shows(app.render("/config/usuarios"), "Se eliminó la cuenta de Mara."));
  EXPECT_EQ(user("Mara"), nullptr);
}

TEST_F(UsersScreen, TheOnlyActiveAdministratorAndTheSignedInAccountStay) {
  // The fixture has a single account, so the first one is the signed-in administrator. Closing it
  // would leave no active administrator, and deleting it would remove the account in use, so each
  // event is refused for its own reason.
  const std::string ana = shell::usuarios(*app.store).front().id;
  const struct {
    std::string_view event, message;
  } cases[] = {
      {"usuarios.estado", "Tiene que quedar al menos un administrador activo."},
      {"usuarios.eliminar", "No puede eliminar la cuenta con la que entró."},
  };
  for (const auto& c : cases) {
    press_users({{"_evento", std::string(c.event)}, {"_valor", ana}});
    EXPECT_TRUE(shows(app.render("/config/usuarios"), c.message)) << c.event;
    // Checked before the pointer is followed, because a deletion that went through would make it
    // null.
    ASSERT_NE(user("Ana"), nullptr);
    EXPECT_TRUE(user("Ana")->activo);
  }
}

}  // namespace
}  // namespace quelvo::test
