/*
 * Checks how the fiscal data and the ARCA ticket are kept in the store's `meta` table: sealed at
 * rest, readable again after a restart, and changed by an administrator who gives the right code.
 * Each test starts from the user and code 1234 set up by MoneyActionsTest, with invoicing attached
 * on top. The tests then compare the raw row with what the reading functions return.
 */
#include "shell/actions/fiscal_actions.h"

#include <gtest/gtest.h>

#include "arca_standin/test_certificates.h"
#include "money_fixture.h"
#include "shell/actions/invoicing_access.h"
#include "shell/actions/invoicing_documents.h"

namespace quelvo::test {
namespace {

class FiscalActionsTest : public MoneyActionsTest {
 protected:
  void SetUp() override {
    MoneyActionsTest::SetUp();
    attach();
  }
  // Kept apart from SetUp so a test can attach again after `app.restart()`; the same key path lets
  // the earlier sealed rows open.
  void attach() { shell::attach_invoicing(*app.store, {{}, app.folder.path() / "clave_datos"}); }
  void TearDown() override { shell::detach_invoicing(*app.store); }

  std::time_t now() const { return std::chrono::system_clock::to_time_t(app.now); }
  KeyAndCertificate authority = test_authority();
  // Needs `authority` declared above it, since members are built in that order. Valid from one day
  // before the app's clock to 300 days after.
  KeyAndCertificate issued =
      issued_for(authority, "20123456786", now() - 86400, now() + 300 * 86400);

  // The CUIT has dashes here but matches the bare digits in the certificate.
  invoicing::FiscalInput input(std::optional<bool> produccion, bool confirmado = true) {
    return {"20-12345678-6",
            "Distribuidora del Sur",
            "Av. San Martín 1234",
            "3",
            issued.certificate,
            issued.key,
            produccion,
            confirmado};
  }
  // The document as the store keeps it, sealed or not.
  std::string raw_meta(std::string_view key) {
    // A missing row gives an empty string, in which a search for forbidden text also finds
    // nothing, so the tests pair that search with proof that the row exists.
    const store::Row* row = app.tables->table("meta").get(key);
    return row ? row->to_json() : std::string();
  }
};

TEST_F(FiscalActionsTest, SecretsAreSealedAtRestAndThePublicSummaryShowsNone) {
  EXPECT_EQ(shell::guardar_datos_fiscales(*app.store, "9999", input(true)).error,
            "El código de administrador no es correcto.");
  ASSERT_TRUE(shell::guardar_datos_fiscales(*app.store, "1234", input(true)).ok);
  const std::string sealed = raw_meta("fiscal_secreto");
  EXPECT_EQ(sealed.find("PRIVATE"), std::string::npos);
  EXPECT_EQ(sealed.find("Distribuidora"), std::string::npos);
  EXPECT_NE(sealed.find("cifrado"), std::string::npos);
  const std::string summary = raw_meta("fiscal_publico");
  EXPECT_FALSE(invoicing::shows_secret(summary));
  EXPECT_NE(summary.find(R"("listo":true)"), std::string::npos) << summary;
  // After a restart the sealed data open again with the key kept beside the data.
  app.restart();
  attach();
  EXPECT_EQ(shell::fiscal_secreto(*app.store).clave + "\n", issued.key);  // kept trimmed
  EXPECT_TRUE(std::filesystem::exists(app.folder.path() / "clave_datos"));
}

TEST_F(FiscalActionsTest, PlainStoredDataAreStillRead) {
  // Written straight to the table, bypassing the saving action, so nothing seals it.
  app.tables->table("meta").put(args(
      R"({"key":"fiscal_secreto","cuit":"20123456786","razon_social":"Viejo","ambiente":"produccion"})"));
  const invoicing::FiscalSecret read = shell::fiscal_secreto(*app.store);
  EXPECT_EQ(read.razon_social, "Viejo");
  EXPECT_TRUE(read.produccion());
}

TEST_F(FiscalActionsTest, ChangingTheEnvironmentDropsTheTicketOfTheOther) {
  ASSERT_TRUE(shell::guardar_datos_fiscales(*app.store, "1234", input(true)).ok);
  ASSERT_TRUE(
      app.store
          ->write([&] {
            shell::put_secret(
                *app.store, "arca_ticket",
                {{"token", "T"}, {"sign", "S"}, {"expira", "x"}, {"ambiente", "produccion"}});
          })
          .ok);
  EXPECT_EQ(raw_meta("arca_ticket").find("\"T\""), std::string::npos);  // sealed too
  // Saving the same environment again keeps the ticket; only the switch to `false` below drops it.
  ASSERT_TRUE(shell::guardar_datos_fiscales(*app.store, "1234", input(true)).ok);
  EXPECT_TRUE(shell::arca_ticket(*app.store));
  ASSERT_TRUE(shell::guardar_datos_fiscales(*app.store, "1234", input(false)).ok);
  EXPECT_FALSE(shell::arca_ticket(*app.store));
  // The code is still the right one, so the refusal comes from the role.
  app.store->sign_in({"administracion", "u-2", "Bruno", {}});
  EXPECT_EQ(shell::guardar_datos_fiscales(*app.store, "1234", input(false)).error,
            "Solo el administrador puede cambiar esto.");
}

}  // namespace
}  // namespace quelvo::test
