/*
 * Checks the path of an issuer's fiscal settings from form input to a usable login signature.
 * validate_fiscal_save takes the stored settings, the new input and the time, and returns either
 * the settings to store or the message for the user. The helpers that read certificates and keys
 * are tested on their own first, public_summary on saved settings, and cms_signature by letting
 * the openssl program verify its result. Certificates are generated around the fixed time kNow and
 * signed by one test authority.
 */
#include "invoicing/fiscal_data.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "arca_standin/test_certificates.h"
#include "invoicing/certificate.h"
#include "invoicing/cms_signature.h"
#include "support/temp_folder.h"

namespace quelvo::test {
namespace {

constexpr std::time_t kNow = 1773154800;  // 2026-03-10 15:00 UTC
constexpr std::time_t kDay = 86400;
const std::string kCuit = "20123456786";

// The order of the members matters: they are initialized from top to bottom, and the certificates
// need authority while encrypted needs valid.key.
struct Files {
  KeyAndCertificate authority = test_authority();
  KeyAndCertificate valid = issued_for(authority, kCuit, kNow - 30 * kDay, kNow + 300 * kDay);
  // It has the right taxpayer number and ended a day before kNow, so that only its dates can be
  // the reason for a refusal.
  KeyAndCertificate expired = issued_for(authority, kCuit, kNow - 300 * kDay, kNow - kDay);
  // It is in force at kNow but belongs to another taxpayer, so that only the number can be
  // refused.
  KeyAndCertificate other = issued_for(authority, "20111111112", kNow - kDay, kNow + kDay);
  std::string ec = ec_key_pem();
  std::string encrypted = encrypted_key_pem(valid.key);
};

// Made on the first call and then shared by the tests, which see the same keys and cannot change
// them.
const Files& files() {
  static const Files made;
  return made;
}

// Gives an input whose other fields are valid, so a test spoils just the one it is about. The
// dashes in the number and the blanks around the name are there to be cleaned up on saving. An
// empty certificado or clave means that no file was chosen, and a produccion without a value means
// that no environment was.
invoicing::FiscalInput input(std::string_view certificado, std::string_view clave,
                             std::optional<bool> produccion = false, bool confirmado = false) {
  return {"20-12345678-6",
          "  Distribuidora del Sur ",
          "Av. San Martín 1234",
          "3",
          certificado,
          clave,
          produccion,
          confirmado};
}

// Runs the validation and returns its message, or an empty string when the result holds settings,
// so "" in a table means accepted.
std::string refusal(const invoicing::FiscalSecret& previous, const invoicing::FiscalInput& in) {
  auto result = invoicing::validate_fiscal_save(previous, in, kNow);
  const std::string* message = std::get_if<std::string>(&result);
  return message ? *message : std::string();
}

TEST(FiscalData, TheCertificateIsReadAndItsTaxpayerNumberFound) {
  const auto certificate = invoicing::read_certificate(files().valid.certificate);
  ASSERT_TRUE(certificate);
  EXPECT_EQ(certificate->subject, "CN quelvo serialNumber CUIT 20123456786");
  // A key belongs to a certificate when both have the same modulus, which is how a mismatched pair
  // is recognized.
  EXPECT_EQ(*invoicing::key_modulus(files().valid.key), certificate->modulus);
  EXPECT_FALSE(invoicing::read_certificate(files().valid.key));
  EXPECT_FALSE(invoicing::read_certificate("-----BEGIN CERTIFICATE-----\nroto\n"));
  // An elliptic curve key has no RSA modulus, and the encrypted one cannot be read without its
  // password, so neither gives a value.
  EXPECT_FALSE(invoicing::key_modulus(files().ec));
  EXPECT_FALSE(invoicing::key_modulus(files().encrypted));

  // A subject of 300,000 blanks after "CUIT" overflowed the stack of the first reader (found by
  // fuzzing the certificate reader).
  const std::string long_blanks = "CN x CUIT" + std::string(300000, ' ') + "20123456786";
  const std::string long_digits = std::string(300000, '7');
  const struct {
    // The word CUIT, in any mix of cases and with or without blanks after it, leads to the eleven
    // digits that follow. When it is missing or has too few digits, the first eleven digits in a
    // row anywhere are used: "CUIT 2012345678 O 30712345671" gives 30712345671. From a longer run
    // the first eleven are taken, and if there is no such run the result is empty.
    std::string_view subject, cuit;
  } cases[] = {{"CN x serialNumber CUIT 20123456786", "20123456786"},
               {"CN x serialNumber cuit20123456786 O 30712345671", "20123456786"},
               {"CN 123 O 30712345671 serialNumber 20111111112", "30712345671"},
               {"CN x serialNumber CUIT 2012345678", ""},
               {"CN x cUiT\t\n 201234567861 O 30712345671", "20123456786"},
               {"CN x CUIT 2012345678 O 30712345671", "30712345671"},
               {long_blanks, "20123456786"},
               {long_digits, "77777777777"}};
  for (const auto& c : cases)
    EXPECT_EQ(invoicing::certificate_cuit(c.subject), c.cuit) << c.subject;
}

TEST(FiscalData, SaveValidationAnswersTheFirstProblem) {
  const Files& f = files();
  // Nothing is stored yet, so an empty file in a case below is really missing and not filled in
  // from an earlier save.
  const invoicing::FiscalSecret none;
  invoicing::FiscalInput bad_cuit = input("", "");
  bad_cuit.cuit = "20-12345678-0";
  invoicing::FiscalInput long_name = input("", "");
  const std::string name121(121, 'a');
  long_name.razon_social = name121;
  invoicing::FiscalInput point_zero = input("", "");
  point_zero.punto_venta = "0";
  invoicing::FiscalInput point_high = input("", "");
  point_high.punto_venta = "99999";
  const std::string huge(100001, 'a');
  // The elliptic curve and encrypted keys are recognized as keys and refused later, for not
  // matching, unlike "hola", which is no key at all. A key without a certificate is refused, but
  // leaving out both files is allowed. Production needs the confirmation even when no files are
  // given.
  const struct {
    invoicing::FiscalInput in;
    std::string_view message;
  } cases[] = {
      {input(huge, ""), "El archivo es demasiado grande."},
      {input(f.valid.key, f.valid.key),
       "En certificado hay que elegir el certificado, no la clave."},
      {input("hola", ""),
       "El certificado no se reconoce. Seleccione el archivo descargado de ARCA."},
      {input(f.valid.certificate, "hola"),
       "La clave privada no se reconoce. Seleccione el archivo de la clave."},
      {input("", "", true, false), "Marque que Brelum ya no factura en este punto de venta."},
      {bad_cuit, "Falta un CUIT válido del emisor."},
      {long_name, "Falta la razón social."},
      {point_zero, "Falta el punto de venta de Web Services, del 1 al 99998."},
      {point_high, "Falta el punto de venta de Web Services, del 1 al 99998."},
      {input(f.other.certificate, f.other.key),
       "El CUIT del certificado no coincide con el cargado."},
      {input(f.expired.certificate, f.expired.key),
       "El certificado está vencido o todavía no entra en vigencia."},
      {input(f.valid.certificate, f.other.key), "La clave privada no corresponde al certificado."},
      {input(f.valid.certificate, f.ec), "La clave privada no corresponde al certificado."},
      {input(f.valid.certificate, f.encrypted), "La clave privada no corresponde al certificado."},
      {input("", f.valid.key), "Falta un certificado descargado de ARCA."},
      {input("", ""), ""},  // without files it is saved, but not ready
      {input(f.valid.certificate, f.valid.key, true, true), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(none, c.in), c.message) << c.message << " " << c.in.certificado.substr(0, 30);
}

TEST(FiscalData, EmptyFilesKeepTheStoredOnesAndAConfirmationStays) {
  const Files& f = files();
  auto first = invoicing::validate_fiscal_save(
      {}, input(f.valid.certificate, f.valid.key, true, true), kNow);
  // This refers into first, and the second save reads from it, so first has to stay alive and
  // unchanged.
  const auto& saved = std::get<invoicing::FiscalSecret>(first);
  EXPECT_EQ(saved.cuit, kCuit);
  EXPECT_EQ(saved.razon_social, "Distribuidora del Sur");
  EXPECT_EQ(saved.punto_venta, 3);
  // Nothing is chosen this time: no files, no environment and no confirmation. Each of them must
  // come from the saved settings, and an unchecked confirmation does not withdraw the earlier one.
  auto second = invoicing::validate_fiscal_save(saved, input("", "", std::nullopt, false), kNow);
  const auto& kept = std::get<invoicing::FiscalSecret>(second);
  // Files are kept trimmed.
  EXPECT_EQ(kept.certificado + "\n", f.valid.certificate);
  EXPECT_EQ(kept.clave + "\n", f.valid.key);
  EXPECT_EQ(kept.ambiente, "produccion");
  EXPECT_TRUE(kept.punto_confirmado);
}

TEST(FiscalData, ThePublicSummaryShowsNoSecretAndIsReadyWhateverTheEnvironment) {
  const Files& f = files();
  for (bool produccion : {false, true}) {
    auto saved = std::get<invoicing::FiscalSecret>(invoicing::validate_fiscal_save(
        {}, input(f.valid.certificate, f.valid.key, produccion, true), kNow));
    const boost::json::object summary = invoicing::public_summary(saved, kNow);
    const std::string text = boost::json::serialize(summary);
    // The search runs over the serialized text, so a secret would be noticed under whatever key it
    // was placed.
    EXPECT_FALSE(invoicing::shows_secret(text)) << text;
    EXPECT_EQ(summary.at("listo"), true);
    EXPECT_EQ(summary.at("certificado"), true);
    EXPECT_EQ(summary.at("ambiente"), produccion ? "produccion" : "homologacion");
    const auto& controles = summary.at("controles").as_array();
    // The checks below go by position, so the size is asserted first and stops the test before an
    // index could miss.
    ASSERT_EQ(controles.size(), 7u);
    EXPECT_EQ(controles[4].at("texto"), "El certificado está vigente y corresponde a este CUIT.");
    // Only this control depends on the environment; listo above is true in both.
    EXPECT_EQ(controles[6].at("ok"), produccion);
  }
  const boost::json::object empty = invoicing::public_summary({}, kNow);
  EXPECT_EQ(empty.at("listo"), false);
  // A point of sale that was never set appears as empty text, not as 0.
  EXPECT_EQ(empty.at("punto_venta"), "");
  EXPECT_EQ(empty.at("controles").as_array()[4].at("texto"),
            "Falta un certificado descargado de ARCA.");
}

TEST(FiscalData, TheLoginSignatureIsMadeWithTheStoredCertificateAndKey) {
  const Files& f = files();
  const auto signature = invoicing::cms_signature("<a/>", f.valid.certificate, f.valid.key);
  ASSERT_TRUE(signature);
  // The Base64 has to be a single line, as it goes into the login envelope as it is.
  EXPECT_EQ(signature->find('\n'), std::string::npos);
  EXPECT_FALSE(invoicing::cms_signature("<a/>", f.valid.certificate, "nada"));

  // A tool nobody here wrote reads it back: the content embedded, the signer verified against
  // the authority.
  TempFolder folder;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before openssl opens it.
  const auto write = [&](const char* name, const std::string& text) {
    std::ofstream(folder.path() / name) << text;
  };
  write("firma.b64", *signature + "\n");
  write("ca.pem", f.authority.certificate);
  // The option -A reads the Base64 as one line, and -purpose any accepts a signer whose
  // certificate is not meant for mail. The steps are joined with &&, so the exit status is zero
  // only if decoding and verification both succeed. The test needs openssl on the path.
  const std::string command = "cd '" + folder.path().string() +
                              "' && openssl base64 -d -A -in firma.b64 -out firma.der && "
                              "openssl cms -verify -inform DER -in firma.der -CAfile ca.pem "
                              "-purpose any -out contenido.txt 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream content(folder.path() / "contenido.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(content), {}), "<a/>");
}

}  // namespace
}  // namespace quelvo::test
