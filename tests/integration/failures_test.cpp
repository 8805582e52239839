// What a failed exchange shows, and that nothing local is lost by it.
#include <gtest/gtest.h>

#include "support/backend.h"

namespace quelvo::test {
namespace {

using boost::json::array;
using boost::json::object;

// Injects a fault into a device's run, checks the text shown and the pending mark, then clears the
// fault and checks that the next run delivers the record. Failures hands each FailureCase to the
// parameterised body. Separate tests cover a read that recovers, a refused key and a plain HTTP
// address.
struct FailureCase {
  const char* name;
  object fault;
  const char* text;
};

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, TheRunFailsWithItsTextAndEverythingStaysPendingForTheNextRun) {
  const FailureCase& failure = GetParam();
  std::string server = Backend::get().new_server();
  Device a(server);
  a.add("clientes", {{"id", "c1"}, {"nombre", "Uno"}});
  Backend::get().faults(server, array{failure.fault});
  object result = a.sync();
  EXPECT_FALSE(ok(result));
  EXPECT_EQ(error_of(result), failure.text);
  EXPECT_EQ(a.document("sync_status")["error"], failure.text);
  // The mark stays even when the server stored the row before the link was cut, because the device
  // got no confirmation.
  EXPECT_EQ(a.record("clientes", "c1")["sync_state"], "insert");
  Backend::get().faults(server, {});
  ASSERT_TRUE(ok(a.sync()));
  EXPECT_EQ(a.record("clientes", "c1")["sync_state"], "synced");
  // In the cut case the row is sent twice, so a count of one shows that the repeat did not create
  // a second row.
  EXPECT_EQ(server_rows(server, "clientes", "id").size(), 1u);
}

const char* kSlow = "El servidor tardó demasiado en responder. Quedó guardado en este dispositivo.";
const char* kNoLink = "No hay conexión con la base compartida. Quedó guardado en este dispositivo.";
const char* kGeneric =
    "No se pudo sincronizar. Quedó guardado en este dispositivo. Use Actualizar datos cuando tenga "
    "señal.";

// The closing lambda puts each case's name into the test name, where GoogleTest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sync, Failures,
    ::testing::Values(
        FailureCase{"demora",
                    {{"tipo", "demora"}, {"ms", 5000}, {"metodo", "POST"}, {"ruta", "clientes"}},
                    kSlow},
        // The server stored the rows but the answer never came: the next run sends them again.
        FailureCase{
            "cortada", {{"tipo", "cortar"}, {"metodo", "POST"}, {"ruta", "clientes"}}, kNoLink},
        FailureCase{
            "no_disponible", {{"tipo", "503"}, {"metodo", "POST"}, {"ruta", "clientes"}}, kGeneric},
        // A read answered 520 four times (once and its three repeats) ends the run.
        FailureCase{
            "lectura_repetida", {{"tipo", "520"}, {"metodo", "GET"}, {"veces", 4}}, kGeneric}),
    [](const auto& info) { return std::string(info.param.name); });

// The instantiated cases run as "Sync/Failures", so these plain tests named Failures form a suite
// of their own and do not mix fixtures.
TEST(Failures, ARepeatedReadRecoversWithoutFailingTheRun) {
  std::string server = Backend::get().new_server();
  Device a(server);
  a.add("clientes", {{"id", "c1"}, {"nombre", "Uno"}});
  // Three refusals are one fewer than the four that end a run in lectura_repetida, so the last
  // repeat gets its answer.
  Backend::get().faults(server, array{object{{"tipo", "503"}, {"metodo", "GET"}, {"veces", 3}}});
  ASSERT_TRUE(ok(a.sync()));
}

TEST(Failures, AKeyTheServerRefusesIsNamed) {
  std::string server = Backend::get().new_server();
  Device a(server);
  // Only the key changes; the address still leads to the working server, so the failure can be
  // pinned on the key.
  sync::store_settings(a.preferences(), server, "una-clave-que-no-es-la-del-proyecto");
  object result = a.sync();
  EXPECT_EQ(error_of(result), "La clave de la base compartida no es válida.");
}

TEST(Failures, APlainHttpAddressIsNeverContacted) {
  // No server is created for this address: the run has to fail and leave c1 waiting to be
  // inserted.
  Device a("http://127.0.0.1:9/base");
  a.add("clientes", {{"id", "c1"}, {"nombre", "Uno"}});
  object result = a.sync();
  EXPECT_FALSE(ok(result));
  EXPECT_EQ(a.record("clientes", "c1")["sync_state"], "insert");
}

}  // namespace
}  // namespace quelvo::test
