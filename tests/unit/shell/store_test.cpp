/*
 * Exercises AppStore and the catalog and company actions on real tables, with Ana signed in as
 * administrator. Tests either go through the store or write rows directly to the tables, then read
 * back the connection notice, the pending count or the stored document. The notice is worked out
 * from preferences, pending rows, queued deletions, the last sync status and the online flag, so
 * the order of the changes in its test matters.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app_fixture.h"
#include "shell/actions/catalog_actions.h"
#include "shell/actions/user_actions.h"
#include "sync/pending_deletions.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(crear_administrador(*app.store, "Ana", "1234", "1234").ok); }
  // The restart builds the store anew on the saved setting, as happens when the program is opened
  // again. Ana stays signed in.
  void connect_server() {
    app.preferences->set("quelvo_cloud", R"({"url":"https://x.example/","anonKey":"k"})");
    app.restart();
  }
  test::AppFixture app;
};

TEST_F(StoreTest, TheConnectionNoticeSpeaksOfTheFirstThingThatMatters) {
  EXPECT_EQ(app.store->connection_notice().text,
            "Los datos se encuentran únicamente en este dispositivo.");
  EXPECT_EQ(app.store->connection_notice().tone, "local");
  connect_server();
  EXPECT_EQ(app.store->connection_notice().text, "");
  EXPECT_EQ(app.store->connection_notice().tone, "ok");
  app.tables->table("clientes").put({{"id", "a"}, {"sync_state", "insert"}});
  EXPECT_EQ(app.store->connection_notice().text, "Hay 1 registro pendiente de sincronización.");
  app.tables->table("clientes")
      .bulk_put({{{"id", "b"}, {"sync_state", "update"}}, {{"id", "c"}, {"sync_state", "synced"}}});
  app.store->queue_pending_deletions({{"cobros", "x"}});
  // One insert, one update and one queued deletion make 3; the row marked "synced" is left out.
  EXPECT_EQ(app.store->connection_notice().text, "Hay 3 registros pendientes de sincronización.");
  // A rejected record outranks the pending count, which is still 3 at this point.
  app.tables->table("meta").put(
      {{"key", "sync_status"}, {"ok", false}, {"error", "x"}, {"rechazados", json::array{"r1"}}});
  EXPECT_EQ(app.store->connection_notice().text,
            "Un registro no se pudo enviar al servidor. Quedan guardados en este dispositivo. "
            "Avise al desarrollador.");
  // Being offline outranks even the rejected record, whose status row is still stored.
  app.store->set_online(false);
  EXPECT_EQ(app.store->connection_notice().tone, "warn");
  EXPECT_TRUE(app.store->connection_notice().text.starts_with("Sin conexión."));
  app.store->set_online(true);
  // This row has no rejected list. The two removals below also take away the pending work, which
  // leaves the plain sync error as the text to show.
  app.tables->table("meta").put({{"key", "sync_status"}, {"ok", false}, {"error", "Sin red."}});
  app.tables->table("clientes").clear();
  app.tables->table("meta").remove("pending_bajas");
  EXPECT_EQ(app.store->connection_notice().text, "Sin red.");
}

TEST_F(StoreTest, PendingDeletionsAreQueuedOnceAndCounted) {
  // Taken first because the set-up may already have left pending work; only the difference is
  // checked.
  std::size_t before = app.store->pendientes();
  // A deletion is identified by table and id together: "e1" counts once for entregas, though given
  // twice here and once more below, and once for cobros, making 2.
  app.store->queue_pending_deletions({{"entregas", "e1"}, {"entregas", "e1"}, {"cobros", "e1"}});
  app.store->queue_pending_deletions({{"entregas", "e1"}});
  EXPECT_EQ(sync::pending_deletions_count(*app.tables), 2u);
  EXPECT_EQ(app.store->pendientes(), before + 2);
  int notified = 0;
  auto stop = app.tables->subscribe([&] { ++notified; });
  // An empty list must not write, since a write would wake the subscribers for nothing.
  app.store->queue_pending_deletions({});
  EXPECT_EQ(notified, 0);
  // The callback refers to a local variable while the tables belong to the fixture and outlive it,
  // so the subscription has to end here.
  stop();
}

TEST_F(StoreTest, SavingTheCatalogReplacesOnlyTheListsGiven) {
  ASSERT_TRUE(guardar_catalogo(*app.store, {{"vendedores", json::array{{{"id", "v1"}}}},
                                            {"proveedores", json::array{{{"id", "p1"}}}}})
                  .ok);
  // Gives a single list, so vendedores and proveedores must come through from the earlier save.
  ASSERT_TRUE(guardar_catalogo(*app.store, {{"precios", json::array{{{"id", "x"}}}}}).ok);
  json::object lists = catalogo(*app.store);
  EXPECT_EQ(lists["vendedores"].as_array().size(), 1u);
  EXPECT_EQ(lists["precios"].as_array().size(), 1u);
  EXPECT_EQ(lists["proveedores"].as_array().size(), 1u);
  EXPECT_EQ(app.store->document_object("catalogo")["sync_state"], "update");
}

TEST_F(StoreTest, CompanyInformationIsTrimmedCutAndOnlyForTheAdministrator) {
  // Trimming comes before cutting: 50 digits between two spaces give 40 digits. Cutting first
  // would keep the leading space and leave 39.
  std::string long_phone(50, '5');
  ASSERT_TRUE(
      guardar_info_empresa(*app.store, {" " + long_phone + " ", "Zona sur", "", "ñandú"}).ok);
  json::object info = app.store->document_object("info_empresa");
  EXPECT_EQ(info["telefono"].as_string(), std::string(40, '5'));
  EXPECT_EQ(info["nota"], "ñandú");
  EXPECT_TRUE(app.render("/informacion").find("Teléfono: 5555") != std::string::npos);

  ASSERT_TRUE(guardar_usuario(*app.store, {"Vera", "ventas", "2222", "2222", {}}).ok);
  logout(*app.store);
  ASSERT_TRUE(login(*app.store, "vera", "2222").ok);
  // The action itself checks the role, apart from the page, which hides the form's text from Vera
  // but still shows her the saved information.
  EXPECT_EQ(guardar_info_empresa(*app.store, {"1", "", "", ""}).error,
            "Solo el administrador puede cambiar esta información.");
  EXPECT_EQ(app.render("/informacion").find("Completar datos de la empresa"), std::string::npos);
  EXPECT_TRUE(app.render("/informacion").find("Zona de reparto: Zona sur") != std::string::npos);
}

}  // namespace
}  // namespace quelvo::shell
