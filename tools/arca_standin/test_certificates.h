#pragma once
// Real keys and certificates made with OpenSSL for the tests: a test authority issuing ARCA-like
// certificates whose subject names a CUIT, valid from and until the moments asked for.
#include <ctime>
#include <string>

namespace quelvo::test {

struct KeyAndCertificate {
  std::string key;          // PEM, PKCS #8
  std::string certificate;  // PEM
};

std::string rsa_key_pem(int bits = 2048);
std::string ec_key_pem();
std::string encrypted_key_pem(const std::string& rsa_key);

// A certificate for `key` with subject "CN=quelvo, serialNumber=CUIT <cuit>", valid from
// `not_before` to `not_after`, signed by `issuer` (self-signed when the issuer is empty).
std::string certificate_pem(const std::string& key, const std::string& cuit, std::time_t not_before,
                            std::time_t not_after, const KeyAndCertificate* issuer = nullptr,
                            bool authority = false, const std::string& dns_names = {});

// A test authority valid from 2020 to 2040.
KeyAndCertificate test_authority();
// A certificate for the taxpayer, issued by the authority, valid for the given moments.
KeyAndCertificate issued_for(const KeyAndCertificate& authority, const std::string& cuit,
                             std::time_t not_before, std::time_t not_after);

}  // namespace quelvo::test
