/*
 * Runs the application through AppFixture, signing people in and out with the user actions and
 * judging the outcome by the HTML of a route or by the store's signed-in user. The tests cover
 * role-based access, one-screen notices, escaping, the lock-out, live changes to a user and the
 * first start. Sign-ins act on the store, while notices belong to the window, so a test sets each
 * where it lives.
 */
#include <gtest/gtest.h>

#include "access/access_digest.h"
#include "app_fixture.h"
#include "shell/actions/user_actions.h"

namespace quelvo::shell {
namespace {

bool shows(const std::string& html, std::string_view what) {
  return html.find(what) != std::string::npos;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creating the administrator also signs Ana in, so tests that need another person call logout
    // first. ASSERT stops the test here, since the rest would mean nothing without these two
    // users.
    ASSERT_TRUE(crear_administrador(*app.store, "Ana", "1234", "1234").ok);
    access::UserData compras{"Carlos", "compras", "5678", "5678", {}};
    ASSERT_TRUE(guardar_usuario(*app.store, compras).ok);
  }
  test::AppFixture app;
};

TEST_F(ShellTest, APurchasesUserSeesOnlyTheirGroupsAndIsRefusedElsewhere) {
  logout(*app.store);
  ASSERT_TRUE(login(*app.store, "carlos", "5678").ok);
  std::string home = app.render("/");
  EXPECT_TRUE(shows(home, ">Compras</h2>"));
  EXPECT_TRUE(shows(home, ">Operación</h2>"));
  // The first three are group headings; the last looks for the start of a "Cobranzas" element
  // whatever its closing tag.
  for (const char* hidden : {">Ventas</h2>", ">Administración</h2>", ">Cobranzas<"})
    EXPECT_FALSE(shows(home, hidden)) << hidden;
  EXPECT_TRUE(shows(app.render("/cobros"), "Acceso no autorizado"));
  EXPECT_FALSE(shows(app.render("/compras/cuenta"), "Acceso no autorizado"));
  EXPECT_FALSE(shows(app.render("/informacion"), "Acceso no autorizado"));
}

TEST_F(ShellTest, ANoticeIsShownOnTheNextScreenOnly) {
  // The notice stays while the same route is drawn again and is dropped once another route is
  // drawn. Going back to "/hoy" must not revive it.
  app.window.aviso = "Entrega guardada.";
  EXPECT_TRUE(shows(app.render("/hoy"), "Entrega guardada."));
  EXPECT_TRUE(shows(app.render("/hoy"), "Entrega guardada.")) << "kept while on the same screen";
  EXPECT_FALSE(shows(app.render("/"), "Entrega guardada."));
  EXPECT_FALSE(shows(app.render("/hoy"), "Entrega guardada."));
}

TEST_F(ShellTest, TextsTypedByPeopleAreShownAsText) {
  access::UserData odd{"<b>x</b>", "ventas", "1111", "1111", {}};
  ASSERT_TRUE(guardar_usuario(*app.store, odd).ok);
  logout(*app.store);
  ASSERT_TRUE(login(*app.store, "<b>x</b>", "1111").ok);
  app.window.aviso = "<script>alert(1)</script>";
  std::string html = app.render("/hoy");
  EXPECT_FALSE(shows(html, "<script>alert"));
  EXPECT_TRUE(shows(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
}

TEST_F(ShellTest, TheLockOutFollowsTheClockAndSurvivesARestart) {
  logout(*app.store);
  // Four wrong codes get the ordinary answer and the fifth starts the lock-out. That one is typed
  // as "ANA", so failures are counted per person regardless of letter case.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(login(*app.store, "Ana", "9999").error, "El usuario o la contraseña no coinciden.");
  EXPECT_EQ(login(*app.store, "ANA", "9999").error,
            "Demasiados intentos. Espere un minuto y vuelva a probar.");
  // The fixture keeps its clock across restart(), so a lock-out still in force here must have come
  // from the files.
  app.restart();
  EXPECT_FALSE(app.store->signed_in());
  // At 59 seconds even the right code is refused. Two more make 61, past the minute, and the
  // refused try in between has not started a new wait.
  app.now += std::chrono::seconds(59);
  EXPECT_EQ(login(*app.store, "Ana", "1234").error,
            "Demasiados intentos. Espere un minuto y vuelva a probar.");
  app.now += std::chrono::seconds(2);
  EXPECT_TRUE(login(*app.store, "Ana", "1234").ok);
  app.restart();
  EXPECT_EQ(app.store->user().usuario_nombre, "Ana") << "the signed-in user is kept";
}

TEST_F(ShellTest, AUserGivenLeaveElsewhereIsSignedOutAndANewRoleNarrowsTheMenu) {
  logout(*app.store);
  ASSERT_TRUE(login(*app.store, "Carlos", "5678").ok);
  std::string carlos = app.store->user().usuario_id;
  boost::json::object document = app.store->document_object("usuarios");
  for (auto& user : document["lista"].as_array())
    if (user.at("id") == carlos.c_str()) user.as_object()["rol"] = "ventas";
  // Written straight to the table, past the user actions, as a change from elsewhere would be.
  // user() must follow it without a new sign-in.
  app.tables->table("meta").put(document);
  EXPECT_EQ(app.store->user().rol, "ventas");
  EXPECT_TRUE(shows(app.render("/compras"), "Acceso no autorizado"));

  for (auto& user : document["lista"].as_array())
    if (user.at("id") == carlos.c_str()) user.as_object()["activo"] = false;
  app.tables->table("meta").put(document);
  // The session ends as soon as the stored row says inactive; no logout call is made.
  EXPECT_FALSE(app.store->signed_in());
}

TEST_F(ShellTest, SigningOutAsksAndReturnsToTheStart) {
  std::string html = app.render("/tesoreria");
  EXPECT_TRUE(shows(html, "hx-confirm=\"¿Cerrar sesión?\""));
  // The event answers the route to go to next, and the session is already closed when it returns.
  EXPECT_EQ(app.event("/tesoreria", {{"_evento", "marco.salir"}}), "/");
  EXPECT_FALSE(app.store->signed_in());
  EXPECT_TRUE(shows(app.render("/"), "Escriba el usuario y la contraseña."));
}

TEST(ShellStartTest, TheFirstStartAsksForTheAdministratorAndCodesNeverShow) {
  test::AppFixture app;
  EXPECT_TRUE(shows(app.render("/"), "Primera vez"));
  EXPECT_EQ(crear_administrador(*app.store, "Ana", "12a4", "12a4").error,
            "El código tiene entre 4 y 8 números.");
  EXPECT_TRUE(crear_administrador(*app.store, " Ana ", "4321", "4321").ok);
  EXPECT_EQ(app.store->user().rol, "administrador");
  std::string html = app.render("/informacion");
  // Searches for the digest, not the typed code: even the stored form must stay out of the page.
  EXPECT_FALSE(shows(html, access::access_digest("4321")));
  EXPECT_TRUE(shows(html, "Completar datos de la empresa"));
}

}  // namespace
}  // namespace quelvo::shell
