/*
 * Holds the rules for the issuer's fiscal data, from the stored record to the screen and back.
 * checks_by_step judges a secret at a given time and is the common source of the listed checks,
 * the public summary and the refusals of a save. A save first merges the typed input with the
 * previous secret, then tests the format of the files, and only then runs those checks on the
 * merged candidate. Nothing here writes to storage: the caller receives the new secret or the
 * message to show.
 */
#include "invoicing/fiscal_data.h"

#include <cmath>
#include <regex>

#include "domain/cuit.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "invoicing/certificate.h"
#include "store/row.h"

namespace quelvo::invoicing {
namespace {

constexpr std::size_t kFileLimit = 100000;
constexpr std::string_view kCertificateBegin = "-----BEGIN CERTIFICATE-----";

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so accented
// letters do not use up the limits twice: "Peña" has 5 bytes and counts 4.
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

bool filled_within(std::string_view text, std::size_t limit) {
  const std::size_t length = characters(domain::trim(text));
  return length >= 1 && length <= limit;
}

std::string text_of(const boost::json::object& stored, std::string_view key) {
  const auto* value = stored.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// Looks only at the header. An encrypted key passes here, yet key_modulus cannot read it, so the
// key check is what fails for it.
bool has_key_marker(std::string_view text) {
  static const std::regex marker("-----BEGIN (RSA |EC |ENCRYPTED )?PRIVATE KEY-----");
  return std::regex_search(text.begin(), text.end(), marker);
}

// A blank field gives nothing before number_of_text sees it, so it cannot turn into a number.
std::optional<double> number_read(std::string_view typed) {
  if (domain::trim(typed).empty()) return std::nullopt;
  return domain::number_of_text(typed);
}

// The checks carry which step they are, because a save refuses only on some of them.
enum class CheckStep { cuit, razon, domicilio, punto, certificado, clave, ambiente };

// Ties a check to its step, so that a save can choose by step while the screen receives only the
// check.
struct StepCheck {
  CheckStep step;
  FiscalCheck check;
  bool other_cuit = false;  // the certificate is valid but names another taxpayer
};

FiscalCheck named(bool ok, std::string_view yes, std::string_view no) {
  return {ok, std::string(ok ? yes : no)};
}

// Gives one check per step in the order of CheckStep, whichever branches are taken. Callers depend
// on that order: public_summary treats the last entry as the environment, and validate_fiscal_save
// returns the first failure that counts.
std::vector<StepCheck> checks_by_step(const FiscalSecret& secret, std::time_t now) {
  std::vector<StepCheck> checks;
  checks.push_back({CheckStep::cuit,
                    named(domain::is_valid_cuit(domain::digits_only(secret.cuit)),
                          "El CUIT del emisor es válido.", "Falta un CUIT válido del emisor.")});
  checks.push_back(
      {CheckStep::razon, named(filled_within(secret.razon_social, 120),
                               "La razón social está cargada.", "Falta la razón social.")});
  checks.push_back(
      {CheckStep::domicilio, named(filled_within(secret.domicilio, 200),
                                   "El domicilio está cargado.", "Falta el domicilio.")});
  checks.push_back(
      {CheckStep::punto, named(is_point_of_sale(secret.punto_venta), "El punto de venta es válido.",
                               "Falta el punto de venta de Web Services, del 1 al 99998.")});
  const std::optional<CertificateInfo> certificate = read_certificate(secret.certificado);
  // Without a readable certificate the key has nothing to be compared with, so both steps fail and
  // the list keeps its length.
  if (!certificate) {
    checks.push_back({CheckStep::certificado, {false, "Falta un certificado descargado de ARCA."}});
    checks.push_back({CheckStep::clave,
                      {false, "Falta verificar que la clave privada corresponda al certificado."}});
  } else {
    // Both ends of the validity period are included; a date that could not be read counts as not
    // in force.
    const bool in_force = certificate->not_before && certificate->not_after &&
                          *certificate->not_before <= now && now <= *certificate->not_after;
    const std::string owner = certificate_cuit(certificate->subject);
    // A subject without a CUIT gives an empty owner. The first test keeps that from matching a
    // secret whose CUIT is empty as well.
    const bool same_owner = !owner.empty() && owner == domain::digits_only(secret.cuit);
    // Validity is tested before ownership, so other_cuit is set only for a certificate in force.
    if (!in_force)
      checks.push_back({CheckStep::certificado,
                        {false, "El certificado está vencido o todavía no entra en vigencia."}});
    else if (!same_owner)
      checks.push_back({CheckStep::certificado,
                        {false, "El CUIT del certificado no coincide con el cargado."},
                        true});
    else
      checks.push_back({CheckStep::certificado,
                        {true, "El certificado está vigente y corresponde a este CUIT."}});
    const std::optional<std::string> modulus = key_modulus(secret.clave);
    // A certificate that is not RSA has an empty modulus and so never matches.
    const bool matches =
        modulus && !certificate->modulus.empty() && *modulus == certificate->modulus;
    checks.push_back(
        {CheckStep::clave, named(matches, "La clave privada corresponde al certificado.",
                                 "La clave privada no corresponde al certificado.")});
  }
  // Passes only in production. In homologation it is a standing notice, which neither blocks a
  // save nor changes listo.
  checks.push_back(
      {CheckStep::ambiente,
       secret.produccion()
           ? FiscalCheck{true,
                         "Producción activa. Cada factura nueva le pide el CAE a ARCA. Brelum no "
                         "debe seguir en este punto de venta."}
           : FiscalCheck{false,
                         "Está en prueba de homologación. Sin el CAE de producción la factura no "
                         "es de ARCA."}});
  return checks;
}

std::string candidate_file(std::string_view typed, const std::string& stored) {
  const std::string_view trimmed = domain::trim(typed);
  return trimmed.empty() ? stored : std::string(trimmed);
}

// Builds the secret as it would be after the save, so the checks see stored and typed values
// together. CUIT, names and point of sale come from the input alone: clearing one of them clears
// it in the candidate too.
FiscalSecret candidate_of(const FiscalSecret& previous, const FiscalInput& input) {
  FiscalSecret candidate;
  candidate.cuit = domain::digits_only(input.cuit);
  candidate.razon_social = std::string(domain::trim(input.razon_social));
  candidate.domicilio = std::string(domain::trim(input.domicilio));
  candidate.punto_venta = number_read(input.punto_venta);
  candidate.certificado = candidate_file(input.certificado, previous.certificado);
  candidate.clave = candidate_file(input.clave, previous.clave);
  // An absent choice keeps the previous environment; a present one decides, even when it is false.
  if (input.produccion)
    candidate.ambiente = *input.produccion ? "produccion" : "homologacion";
  else
    candidate.ambiente = previous.produccion() ? "produccion" : "homologacion";
  candidate.punto_confirmado = input.punto_confirmado || previous.punto_confirmado;
  return candidate;
}

// Returns the first problem found, or nothing. Empty files pass, since whether they may be missing
// is settled later by validate_fiscal_save.
std::optional<std::string> format_problem(const FiscalSecret& candidate) {
  // The limit is in bytes and applies to each file separately.
  if (candidate.certificado.size() > kFileLimit || candidate.clave.size() > kFileLimit)
    return "El archivo es demasiado grande.";
  // Tested before the certificate header so that choosing the key file by mistake gets its own
  // message. A file holding both a certificate and a key is refused here too.
  if (candidate.certificado.find("PRIVATE KEY-----") != std::string::npos)
    return "En certificado hay que elegir el certificado, no la clave.";
  if (!candidate.certificado.empty() &&
      candidate.certificado.find(kCertificateBegin) == std::string::npos)
    return "El certificado no se reconoce. Seleccione el archivo descargado de ARCA.";
  if (!candidate.clave.empty() && !has_key_marker(candidate.clave))
    return "La clave privada no se reconoce. Seleccione el archivo de la clave.";
  // Production needs the confirmation, given now or in an earlier save.
  if (candidate.produccion() && !candidate.punto_confirmado)
    return "Marque que Brelum ya no factura en este punto de venta.";
  return std::nullopt;
}

}  // namespace

// Tolerates an incomplete record: missing texts become empty.
FiscalSecret fiscal_secret_of(const boost::json::object& stored) {
  FiscalSecret secret;
  secret.cuit = domain::digits_only(text_of(stored, "cuit"));
  secret.razon_social = text_of(stored, "razon_social");
  secret.domicilio = text_of(stored, "domicilio");
  if (const auto* punto = stored.if_contains("punto_venta"))
    secret.punto_venta = domain::number_of(*punto);
  secret.certificado = text_of(stored, "certificado");
  secret.clave = text_of(stored, "clave");
  // Any value other than "produccion" falls back to homologation, so a damaged record cannot
  // switch production on.
  secret.ambiente = text_of(stored, "ambiente") == "produccion" ? "produccion" : "homologacion";
  const auto* confirmed = stored.if_contains("punto_confirmado");
  // Only a JSON true confirms; a number or the text "true" does not.
  secret.punto_confirmado = confirmed && confirmed->is_bool() && confirmed->get_bool();
  return secret;
}

// Writes the fields that fiscal_secret_of reads, plus the record's own key. A missing point of
// sale is stored as null.
boost::json::object fiscal_secret_json(const FiscalSecret& secret) {
  boost::json::object record{{"key", "fiscal_secreto"},
                             {"cuit", secret.cuit},
                             {"razon_social", secret.razon_social},
                             {"domicilio", secret.domicilio}};
  if (secret.punto_venta)
    record["punto_venta"] = domain::json_number(*secret.punto_venta);
  else
    record["punto_venta"] = nullptr;
  record["certificado"] = secret.certificado;
  record["clave"] = secret.clave;
  record["ambiente"] = secret.ambiente;
  record["punto_confirmado"] = secret.punto_confirmado;
  return record;
}

// Nothing fails, and so does a fraction: 3.5 differs from its floor, 3. NaN fails as well, because
// it is not equal to itself.
bool is_point_of_sale(std::optional<double> value) {
  return value && std::floor(*value) == *value && *value >= 1 && *value <= 99998;
}

std::vector<FiscalCheck> fiscal_checks(const FiscalSecret& secret, std::time_t now) {
  std::vector<FiscalCheck> checks;
  // The list is a temporary of this loop, so the texts can be moved out of it.
  for (StepCheck& step : checks_by_step(secret, now)) checks.push_back(std::move(step.check));
  return checks;
}

boost::json::object public_summary(const FiscalSecret& secret, std::time_t now) {
  const std::vector<FiscalCheck> checks = fiscal_checks(secret, now);
  boost::json::array controles;
  bool listo = true;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    controles.push_back({{"ok", checks[i].ok}, {"texto", checks[i].texto}});
    // Skips the last check, the environment. With the other six passed, listo is true even in
    // homologation.
    if (i + 1 < checks.size() && !checks[i].ok) listo = false;
  }
  boost::json::object summary{{"key", "fiscal_publico"},
                              {"cuit", secret.cuit},
                              {"razon_social", secret.razon_social},
                              {"domicilio", secret.domicilio}};
  // Here a missing point of sale is an empty text, where the secret record has null.
  if (secret.punto_venta)
    summary["punto_venta"] = domain::json_number(*secret.punto_venta);
  else
    summary["punto_venta"] = "";
  // The files are reduced to whether they are present; their contents must not be copied into this
  // record.
  summary["certificado"] = !secret.certificado.empty();
  summary["clave"] = !secret.clave.empty();
  summary["ambiente"] = secret.ambiente;
  summary["punto_confirmado"] = secret.punto_confirmado;
  summary["controles"] = std::move(controles);
  summary["listo"] = listo;
  return summary;
}

std::variant<std::string, FiscalSecret> validate_fiscal_save(const FiscalSecret& previous,
                                                             const FiscalInput& input,
                                                             std::time_t now) {
  FiscalSecret candidate = candidate_of(previous, input);
  if (auto problem = format_problem(candidate)) return *problem;
  const std::vector<StepCheck> checks = checks_by_step(candidate, now);
  for (const StepCheck& check : checks) {
    if (check.check.ok) continue;
    // Relies on the order of CheckStep: cuit, razon, domicilio and punto come up to punto, and the
    // rest after it. A new step must be placed with this comparison in mind.
    const bool data_step = check.step <= CheckStep::punto;
    if (data_step || check.other_cuit) return check.check.texto;
  }
  // Certificate and key may both be missing, so the basic data can be saved first. Once either is
  // present, both must pass: with only a key loaded, the certificate check fails and its message
  // refuses the save.
  if (!candidate.certificado.empty() || !candidate.clave.empty())
    for (const StepCheck& check : checks)
      if (!check.check.ok &&
          (check.step == CheckStep::certificado || check.step == CheckStep::clave))
        return check.check.texto;
  return candidate;
}

// Has no files to look at, so one fixed failure covers both certificate and key, giving six
// entries instead of seven. The length limits are not applied: a legal name of 130 characters
// passes here but is refused on saving.
std::vector<FiscalCheck> preview_checks(std::string_view cuit, std::string_view razon_social,
                                        std::string_view domicilio, std::string_view punto_venta) {
  return {
      named(domain::is_valid_cuit(domain::digits_only(cuit)), "El CUIT del emisor es válido.",
            "Falta un CUIT válido del emisor."),
      named(!domain::trim(razon_social).empty(), "La razón social está cargada.",
            "Falta la razón social."),
      named(!domain::trim(domicilio).empty(), "El domicilio está cargado.", "Falta el domicilio."),
      named(is_point_of_sale(number_read(punto_venta)), "El punto de venta es válido.",
            "Falta el punto de venta de Web Services, del 1 al 99998."),
      {false, "Falta cargar el certificado y la clave. Se revisan al guardar."},
      {false,
       "Falta el certificado para pedir el CAE en la prueba de homologación. La factura se "
       "imprime, pero sin CAE no es de ARCA."}};
}

// Matches "PRIVATE KEY" without its dashes, so that part of a header or a key type has_key_marker
// does not list is caught too.
bool shows_secret(std::string_view text) {
  return text.find("PRIVATE KEY") != std::string_view::npos ||
         text.find(kCertificateBegin) != std::string_view::npos;
}

}  // namespace quelvo::invoicing
