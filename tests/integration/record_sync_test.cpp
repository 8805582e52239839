// Two devices and one server: records travel both ways with the conflict rules, offline work
// waits, refused records are listed and retried, deletions never come back.
#include <gtest/gtest.h>

#include <thread>

#include "support/backend.h"
#include "sync/deletion_list.h"

namespace quelvo::test {
namespace {

using boost::json::object;

// Plays out record exchange and its conflicts between devices sharing a server made for each test.
// The tests change local tables and then call sync, so the order of those calls decides who sends
// first and who sees the other's work; most repeat the round so that late changes travel back.
// They then compare local rows, their sync marks and often the server's rows with the expected
// outcome. Edits are weighed by their stamps, which is why some tests pause between them. cliente
// builds the customer row they share.
object cliente(std::string_view id, std::string_view nombre) {
  return {{"id", id}, {"nombre", nombre}, {"telefono", "351 555"}, {"plazo_dias", nullptr}};
}

TEST(RecordSync, ADeliveryWithItsSplitMadeOnOneDeviceReachesTheOther) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.add("clientes", cliente("c1", "Almacén Norte"));
  a.add("entregas", {{"id", "e1"},
                     {"fecha", "2026-12-14"},
                     {"cliente_id", "c1"},
                     {"monto_total", 123456},
                     {"monto_cobrado", 100000},
                     {"estado", "entregada"}});
  // Four shares of 25000 add up to the 100000 collected, not to the 123456 total.
  for (int cuenta = 1; cuenta <= 4; ++cuenta)
    a.add("repartos", {{"id", "r" + std::to_string(cuenta)},
                       {"origen_tipo", "entrega"},
                       {"origen_id", "e1"},
                       {"cuenta", cuenta},
                       {"monto", 25000}});
  // The text after the assertion is evaluated only on failure, and it comes from a second run, not
  // from the one that failed.
  ASSERT_TRUE(ok(a.sync())) << error_of(a.sync());
  ASSERT_TRUE(ok(b.sync()));

  object entrega = b.record("entregas", "e1");
  EXPECT_EQ(entrega["monto_total"], 123456);
  EXPECT_EQ(entrega["monto_cobrado"], 100000);
  EXPECT_EQ(entrega["sync_state"], "synced");
  EXPECT_FALSE(entrega.contains("recibido"));
  EXPECT_EQ(b.record("repartos", "r3")["cuenta"], 3);
  EXPECT_EQ(b.count("repartos"), 4u);
  EXPECT_EQ(a.record("clientes", "c1")["sync_state"], "synced");
  // The server keeps money as decimals with two places.
  auto rows = server_rows(server, "entregas", "id,monto_total");
  ASSERT_EQ(rows.size(), 1u);
  // 123456 cents on the device are 1234.56 on the server.
  EXPECT_EQ(rows[0].as_object().at("monto_total").to_number<double>(), 1234.56);
}

TEST(RecordSync, EditsOnBothSidesResolveByTheLaterStamp) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.add("clientes", cliente("c1", "Original"));
  a.add("clientes", cliente("c2", "Original"));
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  // c1: A edits first, B later; c2: B first, A later. Whoever sends second still loses when older.
  a.edit("clientes", "c1", {{"nombre", "A temprano"}});
  b.edit("clientes", "c2", {{"nombre", "B temprano"}});
  // Keeps the two pairs of edits apart. Without the pause both edits of a customer could carry the
  // same stamp, and neither would be the later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  b.edit("clientes", "c1", {{"nombre", "B tarde"}});
  a.edit("clientes", "c2", {{"nombre", "A tarde"}});
  // b goes first, so for c1 its later edit is already on the server when a arrives with the older
  // one, which must lose. For c2 b sends the older edit and a then replaces it; b learns of that
  // only in the second round.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ok(b.sync()));
    ASSERT_TRUE(ok(a.sync()));
  }
  for (Device* device : {&a, &b}) {
    EXPECT_EQ(device->record("clientes", "c1")["nombre"], "B tarde");
    EXPECT_EQ(device->record("clientes", "c2")["nombre"], "A tarde");
  }
}

TEST(RecordSync, ARecordEditedWhileTheRunWaitsKeepsThePersonsVersion) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.add("clientes", cliente("c1", "Primera"));
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  b.edit("clientes", "c1", {{"nombre", "Desde B"}});
  ASSERT_TRUE(ok(b.sync()));

  // A's pull of clientes waits on the server; meanwhile the person edits the same customer.
  Backend::get().faults(server, {object{{"tipo", "demora"},
                                        {"ms", 1200},
                                        {"metodo", "GET"},
                                        {"ruta", "clientes"},
                                        {"veces", 10}}});
  std::thread run([&] { EXPECT_TRUE(ok(a.sync())); });
  // Half of the 1200 ms delay: the edit should land after the read was sent and before its answer
  // is applied.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  a.edit("clientes", "c1", {{"nombre", "Tipeado en A"}});
  // The run must be over before the faults are lifted and the record is read; otherwise the checks
  // could see a state the run is still changing.
  run.join();
  Backend::get().faults(server, {});

  object kept = a.record("clientes", "c1");
  EXPECT_EQ(kept["nombre"], "Tipeado en A");
  // The run must not clear the mark of an edit made while it waited. The next run relies on that
  // mark to send the person's version to b.
  EXPECT_EQ(kept["sync_state"], "update");
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  EXPECT_EQ(b.record("clientes", "c1")["nombre"], "Tipeado en A");
}

TEST(RecordSync, ARefusedRecordIsListedKeptPendingAndSentOnceMended) {
  std::string server = Backend::get().new_server();
  Device a(server);
  for (int i = 0; i < 5; ++i) a.add("clientes", cliente("c" + std::to_string(i), "Bien"));
  // The blank name is what gets refused. Sent together with five good customers, it shows that one
  // bad record does not hold back the others.
  a.add("clientes", cliente("malo", "   "));
  object result = a.sync();
  // A refused record does not make the run fail; it is reported in rechazados instead, so callers
  // have to look at both.
  ASSERT_TRUE(ok(result)) << error_of(result);
  auto refused = result["rechazados"].as_array();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].as_object().at("tabla"), "clientes");
  EXPECT_EQ(refused[0].as_object().at("id"), "malo");
  EXPECT_LE(refused[0].as_object().at("motivo").as_string().size(), 160u);
  EXPECT_EQ(a.document("sync_status")["rechazados"].as_array().size(), 1u);
  // Still marked as an insert, because the server never took it and it has to be offered again.
  EXPECT_EQ(a.record("clientes", "malo")["sync_state"], "insert");
  EXPECT_EQ(a.record("clientes", "c3")["sync_state"], "synced");
  EXPECT_EQ(server_rows(server, "clientes", "id").size(), 5u);

  // Editing a record that was never accepted must still end in its creation: the server goes from
  // 5 rows to 6.
  a.edit("clientes", "malo", {{"nombre", "Arreglado"}});
  result = a.sync();
  ASSERT_TRUE(ok(result));
  EXPECT_TRUE(result["rechazados"].as_array().empty());
  EXPECT_EQ(server_rows(server, "clientes", "id").size(), 6u);
}

TEST(RecordSync, ADeletionOnOneDeviceDisappearsOnTheOtherAndNeverComesBack) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.add("clientes", cliente("c1", "Se va"));
  a.add("clientes", cliente("c2", "Se queda"));
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  ASSERT_TRUE(b.has("clientes", "c1"));
  a.remove("clientes", "c1");
  // b's edit is made after the deletion and without knowing of it. A later edit does not revive
  // the record: the deletion wins over the usual comparison of stamps.
  b.edit("clientes", "c1", {{"nombre", "Editado en B sin saber"}});
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ok(a.sync()));
    ASSERT_TRUE(ok(b.sync()));
  }
  for (Device* device : {&a, &b}) {
    EXPECT_FALSE(device->has("clientes", "c1"));
    EXPECT_TRUE(device->has("clientes", "c2"));
  }
  // A device that never held c1 must not receive it either, even though it reads everything from
  // the start.
  Device c(server);
  ASSERT_TRUE(ok(c.sync()));
  EXPECT_FALSE(c.has("clientes", "c1"));
  // Once the deletion has been delivered, nothing may be left waiting in the list.
  EXPECT_TRUE(a.document("pending_bajas").empty());
}

TEST(RecordSync, TwoDevicesSplittingTheSameCollectionKeepOneSplitRowPerAccount) {
  std::string server = Backend::get().new_server();
  Device a(server), b(server);
  a.add("cobros", {{"id", "k1"}, {"fecha", "2026-12-14"}, {"cliente_id", "c1"}, {"monto", 4000}});
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  // This row and the next one have different ids but the same collection and account, so they
  // compete for a single place. The pause between them makes rb the later one, which must win.
  a.add("repartos", {{"id", "ra"},
                     {"origen_tipo", "cobro"},
                     {"origen_id", "k1"},
                     {"cuenta", 1},
                     {"monto", 1000}});
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  b.add("repartos", {{"id", "rb"},
                     {"origen_tipo", "cobro"},
                     {"origen_id", "k1"},
                     {"cuenta", 1},
                     {"monto", 1500}});
  ASSERT_TRUE(ok(a.sync()));
  object result = b.sync();  // newer: retires A's row and sends its own
  ASSERT_TRUE(ok(result)) << error_of(result);
  EXPECT_TRUE(result["rechazados"].as_array().empty());
  // a still holds its own row at this point and needs this run to learn that it was retired.
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(b.sync()));
  for (Device* device : {&a, &b}) {
    EXPECT_FALSE(device->has("repartos", "ra"));
    EXPECT_EQ(device->record("repartos", "rb")["monto"], 1500);
  }
  auto rows = server_rows(server, "repartos", "id,origen_id,monto");
  // The server keeps the retired row with an amount of zero, so it has two rows where each device
  // has one.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].as_object().at("origen_id"), "ra");  // retired: pointing at itself
  EXPECT_EQ(rows[0].as_object().at("monto").to_number<double>(), 0.0);
}

TEST(RecordSync, AServerWithoutReceptionsNorClockStillConverges) {
  std::string server = Backend::get().new_server("bare");
  Device a(server), b(server);
  a.add("clientes", cliente("c1", "Uno"));
  b.add("clientes", cliente("c2", "Dos"));
  // a runs before b has sent c2, so it needs the second round to receive it.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(ok(a.sync())) << error_of(a.sync());
    ASSERT_TRUE(ok(b.sync()));
  }
  b.edit("clientes", "c1", {{"nombre", "Uno cambiado"}});
  ASSERT_TRUE(ok(b.sync()));
  ASSERT_TRUE(ok(a.sync()));
  EXPECT_EQ(a.record("clientes", "c1")["nombre"], "Uno cambiado");
  EXPECT_TRUE(a.has("clientes", "c2"));
  EXPECT_TRUE(b.has("clientes", "c1"));
  // With no known probe and no table cursors stored, the agreement checked above cannot depend on
  // incremental reading.
  EXPECT_FALSE(a.engine().probe_known());
  EXPECT_TRUE(a.document("cursores")["tablas"].as_object().empty());
}

TEST(RecordSync, AnIncrementalRunWithNothingNewAsksAHandfulOfQuestions) {
  std::string server = Backend::get().new_server();
  Device a(server);
  // Starting at 1000 gives ids c1000 to c1449, all of the same length, so text order and numeric
  // order agree.
  for (int i = 0; i < 450; ++i)
    a.add("clientes", cliente("c" + std::to_string(1000 + i), "Cliente"));
  // Two runs come before the count: the first uploads the 450 customers, and the second takes in
  // whatever that left to read, so the measured run starts with nothing new.
  ASSERT_TRUE(ok(a.sync()));
  ASSERT_TRUE(ok(a.sync()));
  // The counter keeps adding up over the server's life, so only the difference around one run
  // tells what that run asked.
  std::uint64_t before = Backend::get().requests(server);
  ASSERT_TRUE(ok(a.sync()));
  std::uint64_t asked = Backend::get().requests(server) - before;
  // documents, settings, the clock and one read per table since its cursor
  EXPECT_LE(asked, 12u);
  EXPECT_TRUE(a.engine().probe_known());
}

}  // namespace
}  // namespace quelvo::test
