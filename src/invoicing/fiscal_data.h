#pragma once
// The issuer's fiscal data: the secret record kept on this computer (certificate and key
// included), the checks the screen lists, the public summary every screen may read, and the
// validation of a save.
#include <boost/json/object.hpp>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quelvo::invoicing {

struct FiscalSecret {
  std::string cuit;  // digits only
  std::string razon_social;
  std::string domicilio;
  std::optional<double> punto_venta;
  std::string certificado;  // PEM
  std::string clave;        // PEM
  std::string ambiente = "homologacion";
  bool punto_confirmado = false;

  bool produccion() const { return ambiente == "produccion"; }
};

FiscalSecret fiscal_secret_of(const boost::json::object& stored);
boost::json::object fiscal_secret_json(const FiscalSecret& secret);

struct FiscalCheck {
  bool ok = false;
  std::string texto;
};

// A whole number from 1 to 99998.
bool is_point_of_sale(std::optional<double> value);

// CUIT, legal name, address, point of sale, certificate (validity and owner), key, environment.
std::vector<FiscalCheck> fiscal_checks(const FiscalSecret& secret, std::time_t now);

// What every screen may read: no certificate, no key, only whether they are stored.
boost::json::object public_summary(const FiscalSecret& secret, std::time_t now);

struct FiscalInput {
  std::string_view cuit, razon_social, domicilio, punto_venta, certificado, clave;
  std::optional<bool> produccion;
  bool punto_confirmado = false;
};

// The new secret data, or the message that refuses the save. Empty certificate and key texts
// keep the stored ones; a confirmed point of sale stays confirmed.
std::variant<std::string, FiscalSecret> validate_fiscal_save(const FiscalSecret& previous,
                                                             const FiscalInput& input,
                                                             std::time_t now);

// The live preview of the screen while nothing is saved: checks 1–4 (names only tested for being
// non-empty) and two warnings.
std::vector<FiscalCheck> preview_checks(std::string_view cuit, std::string_view razon_social,
                                        std::string_view domicilio, std::string_view punto_venta);

// True when a text shows a private key or a certificate and must never reach a page.
bool shows_secret(std::string_view text);

}  // namespace quelvo::invoicing
