// Shared documents, the settings row and the server switch between devices.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <thread>

#include "domain/ids.h"
#include "support/backend.h"

namespace quelvo::test {
namespace {

using boost::json::array;
using boost::json::object;

// Checks how shared documents and settings behave when devices sync through servers made for each
// test: lists merge, sellers' codes stay behind, refused settings wait, and an announced server is
// adopted. Each test writes local state, runs the devices in a chosen order and reads the result
// back, so that order decides who sends and who receives. visit supplies the list entries for the
// merging test.
object visit(std::string_view id) {
  return {{"id", id}, {"creado", domain::now_stamp()}, {"texto", "Visita " + std::string(id)}};
}

TEST(DocumentSync, VisitsAddedOfflineOnTwoDevicesAllSurvive) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.put_document({{"key", "gestiones"}, {"lista", array{visit("v1"), visit("v2")}}});
  b.put_document({{"key", "gestiones"}, {"lista", array{visit("v3")}}});
  // In the first round a runs before b has sent v3, so it cannot have it yet. b then has all three
  // to merge, and the second round brings v3 to a.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ok(a.sync()));
    ASSERT_TRUE(ok(b.sync()));
  }
  for (Device* device : {&a, &b}) {
    object gestiones = device->document("gestiones");
    EXPECT_EQ(gestiones["lista"].as_array().size(), 3u) << boost::json::serialize(gestiones);
  }
}

TEST(DocumentSync, TheCatalogTravelsWithoutTheSellersCodes) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  // The seller's entry mixes a name, which must reach b, with hash and clave, which must not.
  // Sellers are therefore filtered field by field, not dropped whole.
  a.put_document(
      {{"key", "catalogo"},
       {"productos", array{object{{"id", "p1"}, {"nombre", "Queso"}}}},
       {"vendedores",
        array{object{{"id", "s1"}, {"nombre", "Rita"}, {"hash", "x"}, {"clave", "y"}}}}});
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  object catalogo = b.document("catalogo");
  ASSERT_EQ(catalogo["productos"].as_array().size(), 1u);
  object seller = catalogo["vendedores"].as_array()[0].as_object();
  EXPECT_EQ(seller["nombre"], "Rita");
  EXPECT_FALSE(seller.contains("hash"));
  EXPECT_FALSE(seller.contains("clave"));
  EXPECT_EQ(catalogo["sync_state"], "synced");
}

TEST(DocumentSync, SettingsRefusedByTheServerStayPending) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  // Only the first share varies: 50 + 20 + 20 + 20 is 110 and is refused, while 40 brings the sum
  // to 100 and is accepted.
  auto pending = [](double first) {
    return object{{"key", "pending_config"},
                  {"nombres", array{"Mercadería", "Gastos", "Reparto", "Ganancia"}},
                  {"porcentajes", array{first, 20, 20, 20}},
                  {"propositos", array{"mercaderia", "gastos", "reparto", "ganancia"}}};
  };
  // The proposed values wait in meta while the config row carries the update mark. Both must
  // outlast the refused run, or the person's change would be lost.
  a.act([&](store::TableStore& tables) {
    tables["meta"].put(pending(50));
    tables["config"].update("1", {{"sync_state", "update"}});
  });
  object result = a.sync();
  EXPECT_FALSE(ok(result));
  EXPECT_EQ(error_of(result), "Los porcentajes tienen que sumar 100%.");
  EXPECT_FALSE(a.document("pending_config").empty());
  EXPECT_EQ(a.record("config", "1")["sync_state"], "update");

  // Only the proposal is replaced; the config row still has its update mark from before the
  // refusal.
  a.act([&](store::TableStore& tables) { tables["meta"].put(pending(40)); });
  ASSERT_TRUE(ok(a.sync()));
  EXPECT_TRUE(a.document("pending_config").empty());
  ASSERT_TRUE(ok(b.sync()));
  object config = b.record("config", "1");
  EXPECT_EQ(config["porcentaje_1"].to_number<double>(), 40.0);
  EXPECT_EQ(config["origen"], "remote");
}

TEST(DocumentSync, AServerAnnouncedOnTheOldOneMovesEveryDevice) {
  std::string old_server = Backend::get().new_server();
  std::string new_server = Backend::get().new_server();
  Device a(old_server), b(old_server);
  a.add("clientes", {{"id", "c1"}, {"nombre", "Viaja"}});
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  // A announces the move (as conectarNube does), then moves itself.
  std::string stamp = domain::now_stamp();
  // The two entries share one stamp, but only servidor is marked for sending.
  a.act([&](store::TableStore& tables) {
    tables["meta"].put({{"key", "servidor"},
                        {"url", new_server},
                        {"anonKey", Backend::get().key},
                        {"updated_at", stamp},
                        {"sync_state", "update"}});
    tables["meta"].put({{"key", "servidor_local"}, {"updated_at", stamp}});
  });
  ASSERT_TRUE(ok(a.sync()));
  // Sending the announcement does not move the sender: this run leaves a on the old server.
  EXPECT_EQ(sync::settings_in_force(a.preferences())->url, old_server);

  ASSERT_TRUE(ok(b.sync()));  // takes the announcement, switches and sends everything
  EXPECT_EQ(sync::settings_in_force(b.preferences())->url, new_server);
  // c1 was created on a and came to b through the old server, so finding it here shows that b also
  // uploads records it did not create.
  EXPECT_EQ(server_rows(new_server, "clientes", "id").size(), 1u);
  // One more run on the new server must not take b back to the old one.
  ASSERT_TRUE(ok(b.sync()));
  EXPECT_EQ(sync::settings_in_force(b.preferences())->url, new_server);
}

}  // namespace
}  // namespace quelvo::test
