// Invoices in production ask the ARCA stand-in for their CAE over real HTTPS, with real CMS
// signatures, through the host's relay command.
#include <gtest/gtest.h>

#include <fstream>

#include "arca_standin/arca_standin.h"
#include "host/commands/dispatcher.h"
#include "shell/actions/fiscal_actions.h"
#include "shell/actions/invoicing_access.h"
#include "shell/actions/invoicing_documents.h"
#include "shell/actions/voucher_actions.h"
#include "voucher_fixture.h"

namespace quelvo::test {
namespace {

class VoucherCaeTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    // The stand-in lives in the real present; the store's clock follows it.
    app.now = std::chrono::system_clock::now();
    // The temporary stream closes at the end of this statement, so the authority's certificate is
    // complete on disk before its path is handed to the relay.
    std::ofstream(app.folder.path() / "ca.pem") << standin.authority().certificate;
    host::CommandContext context;
    context.arca_network = {standin.connect_to(), (app.folder.path() / "ca.pem").string(),
                            std::chrono::seconds(3)};
    // Needs the store that the base SetUp has prepared, so it comes last. TearDown undoes it.
    shell::attach_invoicing(*app.store,
                            {host::arca_relay_through(context), app.folder.path() / "clave_datos"});
  }

  // Returns void because ASSERT_TRUE requires it. A failure here leaves this helper but not the
  // calling test, which goes on to its next line.
  void save_fiscal_data(const KeyAndCertificate& files, bool produccion = true) {
    const shell::ActionResult saved = shell::guardar_datos_fiscales(
        *app.store, "1234",
        {"20-12345678-6", "Distribuidora del Sur", "Av. San Martín 1234", "3", files.certificate,
         files.key, produccion, true});
    ASSERT_TRUE(saved.ok) << saved.error;
  }

  // Two calls with the same price describe the same invoice, which the lost-answer test relies on.
  // Another price makes it a different one.
  shell::ActionResult factura_b(std::int64_t precio = 12100) {
    return shell::guardar_comprobante(
        *app.store,
        args(
            R"({"tipo":"B","fecha":"2026-03-10","razonSocial":"Kiosco","condicion":"consumidor_final",)"
            R"("lineas":[{"detalle":"Yerba","cantidad":1,"precioCentavos":)" +
            std::to_string(precio) + R"(,"miles":2100}]})"));
  }

  void TearDown() override { shell::detach_invoicing(*app.store); }

  std::time_t now() const { return std::chrono::system_clock::to_time_t(app.now); }

  tools::ArcaStandIn standin{test_authority()};
  // Must stay below standin, whose authority signs it, since members are initialised in
  // declaration order. This happens before SetUp, so the validity window is counted from the clock
  // the base fixture starts with.
  KeyAndCertificate taxpayer =
      issued_for(standin.authority(), "20123456786", now() - 86400, now() + 86400 * 300);
};

TEST_F(VoucherCaeTest, AnInvoiceGetsItsNumberAndCaeAndTheTicketIsReused) {
  save_fiscal_data(taxpayer);
  const shell::ActionResult first = factura_b();
  ASSERT_TRUE(first.ok) << first.error;
  const auto& stored = first.extra.at("comprobante").as_object();
  EXPECT_EQ(stored.at("numero"), 1);  // ARCA's number, not the local numbering's 40
  EXPECT_EQ(stored.at("estado"), "autorizado");
  EXPECT_EQ(stored.at("cae").as_string().size(), 14u);
  EXPECT_EQ(stored.at("cae_vencimiento").as_string().size(), 10u);
  const shell::ActionResult second = factura_b();
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.extra.at("comprobante").at("numero"), 2);
  // One login for two invoices: the second used the ticket kept in the meta row arca_ticket.
  EXPECT_EQ(standin.logins(), 1);
  // The 3 is the one given in save_fiscal_data, and 6 is ARCA's code for a Factura B.
  EXPECT_EQ(standin.last_number(3, 6), 2);
}

TEST_F(VoucherCaeTest, ARejectedInvoiceKeepsTheTicketForTheNextOne) {
  save_fiscal_data(taxpayer);
  // The rule answers a single request: the next invoice below passes without it being removed.
  standin.add_rule({tools::CaeRule::Kind::rechazo, "10015",
                    "El campo DocNro es invalido para el tipo de documento"});
  const shell::ActionResult rejected = factura_b();
  EXPECT_EQ(rejected.error, "El campo DocNro es invalido para el tipo de documento");
  EXPECT_EQ(count("comprobantes"), 0u);
  const shell::ActionResult good = factura_b();
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_EQ(standin.logins(), 1);
}

TEST_F(VoucherCaeTest, ALostAnswerIsRecoveredInsteadOfNumberedAgain) {
  save_fiscal_data(taxpayer);
  standin.add_rule({tools::CaeRule::Kind::sin_respuesta, "", "", 4000});
  EXPECT_EQ(factura_b().error, "No se pudo conectar con ARCA. Revise internet e intente de nuevo.");
  EXPECT_EQ(count("comprobantes"), 0u);
  EXPECT_EQ(standin.last_number(3, 6), 1);  // ARCA did authorise it
  const shell::ActionResult again = factura_b();
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.extra.at("comprobante").at("numero"), 1);
  EXPECT_EQ(standin.last_number(3, 6), 1);
  // The note of the unfinished request has to go once it is settled, so that the next invoice is
  // treated as a new one.
  EXPECT_FALSE(app.store->document("arca_pendiente"));
  // Another invoice after it takes the next number as usual.
  EXPECT_EQ(factura_b(20000).extra.at("comprobante").at("numero"), 2);
}

TEST_F(VoucherCaeTest, ArcaRefusalsReachThePersonAndNothingIsWritten) {
  const KeyAndCertificate stranger = [&] {
    KeyAndCertificate own;
    own.key = rsa_key_pem();
    own.certificate = certificate_pem(own.key, "20123456786", now() - 86400, now() + 86400);
    return own;
  }();
  save_fiscal_data(stranger);
  // Taken after the fiscal data is saved, so the comparison covers just what the refused invoice
  // might write.
  const auto before = filas();
  EXPECT_EQ(factura_b().error,
            "ARCA no aceptó el certificado. Firma inválida o algoritmo no soportado");
  EXPECT_EQ(standin.logins(), 0);
  EXPECT_EQ(filas(), before);
  // Marks the fiscal setup as unfinished. The message changes from ARCA's refusal to the app's
  // own.
  app.tables->table("meta").put(
      args(R"({"key":"fiscal_publico","ambiente":"produccion","listo":false})"));
  EXPECT_EQ(factura_b().error,
            "Falta terminar ARCA en Datos para facturar. Hasta entonces haga un presupuesto.");
}

TEST_F(VoucherCaeTest, ASecondLoginWhileATicketLivesIsRefusedByWsaa) {
  save_fiscal_data(taxpayer);
  ASSERT_TRUE(factura_b().ok);
  app.tables->table("meta").remove("arca_ticket");
  EXPECT_EQ(factura_b().error,
            "ARCA no aceptó el certificado. El CEE ya posee un TA valido para el acceso al WSN "
            "solicitado");
  standin.expire_tickets();
  ASSERT_TRUE(factura_b().ok);
  // The first and the last invoice logged in; the refused attempt is not counted.
  EXPECT_EQ(standin.logins(), 2);
}

}  // namespace
}  // namespace quelvo::test
