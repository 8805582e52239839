// /config: the four accounts' names and percentages with the sum line under them, the shortcuts
// to the other settings, and what only the administrator sees.
#include "access/access_digest.h"
#include "office_screen_fixture.h"
#include "screens/settings/percentage_sum.h"

namespace quelvo::test {
namespace {

class SettingsScreen : public OfficeScreenTest {
 protected:
  // Fills the form the way the page sends it. The field names count from 1 and the array from 0,
  // hence n - 1.
  shell::Form shares(std::string_view event, std::array<std::string, 4> typed) {
    shell::Form form = {{"_evento", std::string(event)}};
    for (int n = 1; n <= 4; ++n) form["porcentaje_" + std::to_string(n)] = typed[n - 1];
    return form;
  }
  // to_number converts whether the JSON holds the share as an integer or as a double, so the tests
  // do not depend on how the screen stored it. A missing key throws and fails the test.
  double stored_share(int n) {
    return app.store->config()
        ->to_object()
        .at("porcentaje_" + std::to_string(n))
        .to_number<double>();
  }
};

// Needs no fixture: the function works on the four texts alone, without a store or a session.
TEST(PercentageSumLine, ReadsAddsAndJudgesTheFourTexts) {
  // Three times 33,33 is 99,99, so 0,01 completes exactly 100, while 0,02 gives 100,01 and is
  // refused; there is no tolerance. A dot works as well as a comma, and a percent sign may follow.
  // Three decimals, an empty text or a value above 100 cannot be used, so the line asks for a
  // correction and shows no sum. Four readable tens do show their sum, 40, but are not valid.
  const struct {
    std::array<std::string, 4> typed;
    std::string_view line;
    bool valid;
  } cases[] = {
      {{"40", "30", "20", "10"}, "Suma: 100%. Tiene que dar 100%.", true},
      {{"33,33", "33,33", "33,33", "0,01"}, "Suma: 100%. Tiene que dar 100%.", true},
      {{"33.33", "33,33%", "33,33", "0,02"}, "Suma: 100,01%. Tiene que dar 100%.", false},
      {{"12,345", "30", "20", "10"}, "Revise los porcentajes.", false},
      {{"", "30", "20", "10"}, "Revise los porcentajes.", false},
      {{"25", "25", "25", "101"}, "Revise los porcentajes.", false},
      {{"10", "10", "10", "10"}, "Suma: 40%. Tiene que dar 100%.", false},
  };
  for (const auto& c : cases) {
    const screens::PercentageSum sum = screens::percentage_sum(c.typed);
    EXPECT_EQ(sum.line, c.line) << c.typed[0];
    EXPECT_EQ(sum.valid, c.valid) << c.typed[0];
  }
}

TEST_F(SettingsScreen, TheSumLineFollowsTypingAndOnlyAValidSumIsSaved) {
  // Before anything is typed the line already judges the stored shares, which add up to 100.
  std::string html = app.render("/config");
  EXPECT_TRUE(shows(html, R"(class="linea-suma tono-bien" role="status">Suma: 100%.)"));
  // The typing event only refreshes the sum line. The same texts are then sent with the save
  // event, which has to refuse them on its own, whatever the line said before.
  press("/config", shares("config.porcentaje", {"12,345", "30", "20", "10"}));
  html = app.render("/config");
  EXPECT_TRUE(shows(html, R"(tono-peligro" role="status">Revise los porcentajes.)"));
  press("/config", shares("config.guardar", {"12,345", "30", "20", "10"}));
  EXPECT_TRUE(shows(app.render("/config"), "Los porcentajes tienen que sumar 100%."));
  // The refused save must leave the stored share at its starting value of 25.
  EXPECT_EQ(stored_share(1), 25);

  shell::Form form = shares("config.guardar", {"40", "30", "20", "10"});
  // The names travel in the same form as the shares. The blank second name does not stop the save.
  form["nombre_1"] = "Mercadería";
  form["nombre_2"] = "  ";
  form["nombre_3"] = "Camioneta";
  form["nombre_4"] = "Ganancia";
  press("/config", form);
  html = app.render("/config");
  EXPECT_TRUE(shows(html, "Porcentajes guardados. Lo ya cobrado no cambia."));
  // Checking the first and the last share shows that each text went to its own account, since 40
  // and 10 differ from each other and from the earlier 25.
  EXPECT_EQ(stored_share(1), 40);
  EXPECT_EQ(stored_share(4), 10);
  EXPECT_EQ(app.store->config()->to_object().at("nombre_3"), "Camioneta");
}

TEST_F(SettingsScreen, ShortcutsNoteAndTheAdministratorsParts) {
  // The session is still the one the fixture opened, an administrator's, and no server is set up,
  // which is why the note says that the data stay on this computer.
  const std::string html = app.render("/config");
  for (std::string_view shown :
       {R"(data-ruta="/config/usuarios")", R"(data-ruta="/reporte?origen=config")",
        R"(data-ruta="/informacion?origen=config")", R"(data-ruta="/config/correcciones")",
        R"(data-ruta="/archivo?origen=config")", "Actualizar el programa",
        R"(data-ruta="/config/base")", "Clientes, pagos y cuentas. Requiere contraseña.",
        "Si al distribuir un cobro sobran centavos, se asignan a Mercadería. Cambiar los "
        "porcentajes no modifica lo que ya se cobró. Los datos quedan solo en esta computadora: "
        "no hay servidor cargado.",
        ">Guardar porcentajes<", "Se utiliza únicamente para compras de mercadería."})
    EXPECT_TRUE(shows(html, shown)) << shown;
  // The space in front makes the search match the attribute as it is written in a tag.
  EXPECT_FALSE(shows(html, " disabled")) << "the administrator edits the accounts";
  EXPECT_FALSE(shows(html, "Cambiar el servidor")) << "only the developer account changes it";
  EXPECT_FALSE(shows(html, "Avisar una actualización"));
  EXPECT_FALSE(shows(html, "Abrir el instalador nuevo")) << "a browser tab has no installer";
}

TEST_F(SettingsScreen, ADeveloperSeesTheAccountsDisabledWithoutSavingNorDatabase) {
  // The new account is added to a local copy, and nothing changes in the store until put writes
  // the whole document back.
  boost::json::object document = app.store->document_object("usuarios");
  document["lista"].as_array().push_back({{"id", "d"},
                                          {"nombre", "Dev"},
                                          {"rol", "desarrollador"},
                                          {"activo", true},
                                          {"hash", access::access_digest("9999")}});
  app.tables->table("meta").put(document);
  // The fixture starts with the administrator signed in, so that session has to end first. The
  // login is an ASSERT because the checks below would otherwise read the page of the wrong
  // account. It works with 9999 because the account holds the digest of that code.
  app.store->sign_out();
  ASSERT_TRUE(shell::login(*app.store, "Dev", "9999").ok);
  const std::string html = app.render("/config");
  EXPECT_TRUE(
      shows(html, "Solo el administrador puede cambiar Mercadería, Gastos, Reparto y Ganancia."));
  EXPECT_FALSE(shows(html, ">Guardar porcentajes<"));
  EXPECT_FALSE(shows(html, "/config/base"));
  // The developer can still read the shares: the field keeps its value and is only disabled.
  EXPECT_TRUE(shows(html, R"(name="porcentaje_1" type="text" value="25" inputmode="decimal")"));
  EXPECT_TRUE(shows(html, " disabled"));

  EXPECT_TRUE(shows(html, "Cambiar el servidor para todos"));
  press("/config", {{"_evento", "config.servidor"},
                    {"servidor_direccion", "http://otro.example"},
                    {"servidor_clave", "clave"}});
  EXPECT_TRUE(shows(app.render("/config"),
                    "Revise la dirección y la clave. La dirección comienza con https://."));

  // The first case has a version with two parts instead of three, and the second a message that is
  // a single letter once trimmed. The third is accepted even with spaces around its version.
  const struct {
    std::string_view version, mensaje, shown;
  } notices[] = {
      {"1.2", "Arregla la hoja de ruta", "La versión se escribe como 1.2.24."},
      {"1.2.40", " x ", "Escriba qué cambia, en una frase."},
      {" 1.2.40 ", "Arregla la hoja de ruta",
       "Aviso enviado. Los aparatos enlazados lo ven al actualizar los datos."},
  };
  for (const auto& notice : notices) {
    press("/config", {{"_evento", "config.aviso"},
                      {"aviso_version", std::string(notice.version)},
                      {"aviso_mensaje", std::string(notice.mensaje)}});
    EXPECT_TRUE(shows(app.render("/config"), notice.shown)) << notice.version;
  }
  // The version is stored without the spaces it was typed with.
  EXPECT_EQ(app.store->document_object("actualizacion").at("version"), "1.2.40");
}

}  // namespace
}  // namespace quelvo::test
