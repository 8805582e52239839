#pragma once
// Reading ARCA's certificate and its private key from their PEM texts.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::invoicing {

struct CertificateInfo {
  std::string subject;  // "CN quelvo serialNumber CUIT 20123456786 …"
  std::optional<std::time_t> not_before, not_after;
  std::string modulus;  // the RSA public modulus in hex, empty when not RSA
};

// Only a text holding the PEM certificate begin marker is read; nothing when it cannot be.
std::optional<CertificateInfo> read_certificate(std::string_view pem);

// The RSA modulus of a private key in hex; nothing for an EC, an encrypted or an unreadable key.
std::optional<std::string> key_modulus(std::string_view pem);

// The 11 digits after "CUIT" (any case, optional blanks), else the first 11 digits in a row, else
// empty.
std::string certificate_cuit(std::string_view subject);

}  // namespace quelvo::invoicing
