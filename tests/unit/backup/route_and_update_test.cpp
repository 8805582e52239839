// The route document the phones receive, and the update notice of a new version.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "actions/money_fixture.h"
#include "backup/backup_state.h"
#include "backup/route_document.h"
#include "backup/update_notice.h"

namespace quelvo::test {
namespace {

// Parses any JSON, not just lists: one test passes an object to see what happens when the stops
// are not an array. Malformed text throws and fails the test.
json::value stops(std::string_view text) { return json::parse(text); }

TEST(RouteDocument, KeepsTheFirstEightyStopsCutToWhatAPhoneShows) {
  json::array many;
  // Five more than the limit, numbered so that the last one kept, Calle 79, shows that the cut
  // falls at the end and the order holds.
  for (int i = 0; i < 85; ++i)
    many.push_back(json::object{{"domicilio", "Calle " + std::to_string(i)}});
  const json::object document = backup::route_document("2026-03-10", many, "creado");
  const json::array& paradas = document.at("paradas").as_array();
  ASSERT_EQ(paradas.size(), 80u);
  EXPECT_EQ(paradas[79].at("domicilio").as_string(), "Calle 79");
  // A stop with an address but no name is given the name Cliente.
  EXPECT_EQ(paradas[0].at("nombre").as_string(), "Cliente");
  EXPECT_EQ(document.at("formato").as_string(), "quelvo-ruta");

  // Two spaces, a hundred letters and two spaces. The result below has eighty letters, so trimming
  // comes before cutting; the other way round, the leading spaces would use up two places and
  // leave 78.
  const std::string long_name = "  " + std::string(100, 'n') + "  ";
  const json::object cut = backup::route_document(
      " 2026-03-10 extra ",
      stops(R"([{"nombre":")" + long_name +
            R"("},{"telefono":"11"},)"
            R"({"nombre":"Kiosco","domicilio":"Av. Rivadavia 100","latitud":0,"longitud":0},)"
            R"({"nombre":"Sin lugar"}, 7])"),
      "creado");
  const json::array& kept = cut.at("paradas").as_array();
  ASSERT_EQ(kept.size(), 3u);  // the stop with neither name nor address, and the 7, are dropped
  // The date is trimmed and then cut to ten characters, which drops the extra word.
  EXPECT_EQ(cut.at("fecha").as_string(), "2026-03-10");
  EXPECT_EQ(kept[0].at("nombre").as_string(), std::string(80, 'n'));
  // Latitude and longitude both at zero count as no coordinates, so the link searches for the
  // address, with its spaces percent-encoded. The stop after it has no address either and gets an
  // empty link.
  EXPECT_EQ(kept[1].at("mapa").as_string(),
            "https://www.google.com/maps/search/?api=1&query=Av.%20Rivadavia%20100");
  EXPECT_EQ(kept[2].at("mapa").as_string(), "");
  // Stops that are not an array give an empty list rather than an error.
  EXPECT_EQ(json::serialize(backup::route_document("d", stops("{}"), "c").at("paradas")), "[]");
}

// Gives the publishing tests a suite name of their own on the shared money fixture.
class PublishTest : public MoneyActionsTest {};

TEST_F(PublishTest, ADayWithoutStopsIsRefusedAndAPublicationReplacesTheLast) {
  const json::object empty = backup::route_document("2026-03-10", json::array(), "c");
  EXPECT_EQ(backup::publicar_recorrido(*app.store, empty).error,
            "Ese día no hay domicilios para enviar.");
  EXPECT_EQ(app.store->document("recorrido"), nullptr);
  const json::object route =
      backup::route_document("2026-03-11", stops(R"([{"domicilio":"Mitre 5"}])"), "c");
  ASSERT_TRUE(backup::publicar_recorrido(*app.store, route).ok);
  const json::object stored = app.store->document_object("recorrido");
  EXPECT_EQ(stored.at("fecha").as_string(), "2026-03-11");
  // Marked as a change still to be sent, unlike restored rows, which are marked synced.
  EXPECT_EQ(stored.at("sync_state").as_string(), "update");
  EXPECT_EQ(stored.at("paradas"), route.at("paradas"));
  // The format name belongs to the document and is not kept in the stored row.
  EXPECT_FALSE(stored.contains("formato"));
}

TEST_F(PublishTest, OnlyTheDeveloperAnnouncesAVersionWrittenAsThreeNumbers) {
  // The version and message are valid here, so the refusal is due to the signed-in account alone.
  EXPECT_EQ(backup::publicar_actualizacion(*app.store, "1.2.33", "Arreglos").error,
            "Solo la cuenta de desarrollador avisa una actualización.");
  app.store->sign_in({"desarrollador", "d1", "Dev", {}});
  // Too few parts, a letter in front and an empty middle part are refused for the version. The
  // last case has a good version, but its message is one letter once trimmed.
  const struct {
    std::string version, mensaje, error;
  } refused[] = {
      {"1.2", "Arreglos", "La versión se escribe como 1.2.24."},
      {"v1.2.3", "Arreglos", "La versión se escribe como 1.2.24."},
      {"1..2", "Arreglos", "La versión se escribe como 1.2.24."},
      {"1.2.3", "  x  ", "Escriba qué cambia, en una frase."},
  };
  for (const auto& c : refused)
    EXPECT_EQ(backup::publicar_actualizacion(*app.store, c.version, c.mensaje).error, c.error)
        << c.version << " " << c.mensaje;
  // Checked after the whole list: none of the refused notices left a row behind.
  EXPECT_EQ(app.store->document("actualizacion"), nullptr);

  // The version is stored without its outer spaces, and the message is cut from 200 to 180
  // characters.
  ASSERT_TRUE(backup::publicar_actualizacion(*app.store, " 1.2.33 ", std::string(200, 'm')).ok);
  const json::object notice = app.store->document_object("actualizacion");
  EXPECT_EQ(notice.at("version").as_string(), "1.2.33");
  EXPECT_EQ(notice.at("mensaje").as_string(), std::string(180, 'm'));
  EXPECT_EQ(notice.at("sync_state").as_string(), "update");
}

TEST_F(PublishTest, TheBannerShowsOnlyWhenTheRunningVersionIsOlder) {
  // Parts are compared as numbers, from the left: 1.2.4 is older than 1.2.32 although it sorts
  // after it as text, and 1.3 is newer because 3 beats 2 in the second part. A part that is not a
  // number, or an unknown running version, shows no banner.
  const struct {
    std::string running, announced;
    bool shown;
  } cases[] = {
      {"1.2.32", "1.2.33", true}, {"1.2.32", "1.2.32", false}, {"1.2.32", "1.2.4", false},
      {"1.2.32", "1.3", true},    {"1.2.32", "1.x.40", false}, {"", "1.2.33", false},
  };
  for (const auto& c : cases) {
    shell::HostServices host;
    host.version = c.running;
    backup::backup_state(*app.store).host = host;
    // Written straight into the table, because publicar_actualizacion would refuse versions such
    // as 1.3 or 1.x.40.
    app.tables->table("meta").put(
        {{"key", "actualizacion"}, {"version", c.announced}, {"mensaje", "Más rápido."}});
    const std::string banner = backup::update_banner(*app.store).str();
    EXPECT_EQ(!banner.empty(), c.shown) << c.running << " " << c.announced;
    if (c.shown) {
      EXPECT_NE(banner.find("Hay una versión nueva, " + c.announced +
                            ". Más rápido. Pida el instalador y ábralo desde Configuración. No "
                            "borre los datos."),
                std::string::npos);
    }
  }
}

TEST(InstallerHandOff, ClosingTheDialogSaysNothingAndARefusalShowsTheHostsText) {
  shell::HostServices host;
  // Captured by reference, so changing it between calls changes what the dialog returns. Without a
  // value it stands for a closed dialog.
  std::optional<std::string> chosen;
  std::vector<std::string> started;
  host.choose_installer = [&] { return chosen; };
  host.open_installer = [&](std::string_view ruta) {
    started.emplace_back(ruta);
    if (ruta.ends_with("otro.exe"))
      return shell::HostAnswer{false, "Ese archivo no es el instalador de Quelvo."};
    return shell::HostAnswer{true, {}};
  };
  backup::InstallerOutcome outcome = backup::open_new_installer(host);
  // Joining both texts checks in one go that neither a success nor an error is shown.
  EXPECT_EQ(outcome.ok + outcome.error, "");
  chosen = "/descargas/otro.exe";
  EXPECT_EQ(backup::open_new_installer(host).error, "Ese archivo no es el instalador de Quelvo.");
  chosen = "/descargas/QuelvoSetup.exe";
  EXPECT_EQ(backup::open_new_installer(host).ok,
            "Se abrió el instalador. Acepte cerrar Quelvo. Los datos se conservan.");
  // Two entries for three calls: the closed dialog never reached open_installer, while the refused
  // file did, since the refusal is the host's to make.
  EXPECT_EQ(started,
            (std::vector<std::string>{"/descargas/otro.exe", "/descargas/QuelvoSetup.exe"}));
}

}  // namespace
}  // namespace quelvo::test
