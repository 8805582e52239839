/*
 * Takes from a certificate what the fiscal checks need: its subject as one line of text, its
 * validity dates and its RSA modulus, and takes the modulus of a private key too. Both moduli come
 * from rsa_modulus, so equal texts mean that key and certificate belong together. certificate_cuit
 * works afterwards on the subject text, not on the certificate.
 */
#include "invoicing/certificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <memory>

#include "invoicing/openssl_parts.h"

namespace quelvo::invoicing {
namespace {

using openssl::Freer;
using BignumPtr = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;

constexpr std::string_view kCertificateBegin = "-----BEGIN CERTIFICATE-----";

std::string rsa_modulus(EVP_PKEY* key) {
  // A null key is accepted, so callers can pass on a failed read and get an empty text.
  if (key == nullptr || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) return {};
  BIGNUM* n = nullptr;
  // With n null, OpenSSL allocates the number and the caller must free it, which owned does.
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1) return {};
  BignumPtr owned(n);
  char* hex = BN_bn2hex(n);
  std::string text = hex ? hex : "";
  OPENSSL_free(hex);
  return text;
}

std::optional<std::time_t> moment(const ASN1_TIME* time) {
  struct tm parts {};
  // The null test has to come first, because ASN1_TIME_to_tm fills in the current time for a null.
  if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) return std::nullopt;
  return timegm(&parts);
}

// Joins the entries as label, blank, value, in the certificate's order. An entry whose type
// OpenSSL does not know gets an empty label but keeps its value.
std::string subject_text(X509* certificate) {
  const X509_NAME* name = X509_get_subject_name(certificate);
  std::string joined;
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry));
    const char* label = nid == NID_undef ? nullptr : OBJ_nid2sn(nid);
    if (label == nullptr) label = nid == NID_undef ? "" : OBJ_nid2ln(nid);
    unsigned char* value = nullptr;
    const int length = ASN1_STRING_to_UTF8(&value, X509_NAME_ENTRY_get_data(entry));
    if (!joined.empty()) joined += ' ';
    joined += label;
    joined += ' ';
    if (length > 0) joined.append(reinterpret_cast<const char*>(value), length);
    OPENSSL_free(value);
  }
  return joined;
}

}  // namespace

std::optional<CertificateInfo> read_certificate(std::string_view pem) {
  // OpenSSL's reader also takes other PEM headers, such as TRUSTED CERTIFICATE; this test limits
  // it to the plain one.
  if (pem.find(kCertificateBegin) == std::string_view::npos) return std::nullopt;
  const openssl::X509Ptr certificate = openssl::certificate_of(pem);
  if (!certificate) return std::nullopt;
  CertificateInfo info;
  info.subject = subject_text(certificate.get());
  info.not_before = moment(X509_get0_notBefore(certificate.get()));
  info.not_after = moment(X509_get0_notAfter(certificate.get()));
  info.modulus = rsa_modulus(X509_get0_pubkey(certificate.get()));
  return info;
}

std::optional<std::string> key_modulus(std::string_view pem) {
  const openssl::KeyPtr key = openssl::private_key_of(pem);
  std::string modulus = rsa_modulus(key.get());
  if (modulus.empty()) return std::nullopt;
  return modulus;
}

// A plain scan rather than std::regex, whose matcher recurses once per character and overflows
// the stack on a long subject (a crafted certificate may carry one).
std::string certificate_cuit(std::string_view subject) {
  const auto eleven_digits_at = [&](std::size_t at) {
    if (at + 11 > subject.size()) return false;
    for (std::size_t i = at; i < at + 11; ++i)
      if (!std::isdigit(static_cast<unsigned char>(subject[i]))) return false;
    return true;
  };
  // Reads four characters without a bounds check; the loop below keeps at + 4 within the subject.
  const auto cuit_at = [&](std::size_t at) {
    constexpr std::string_view kWord = "cuit";
    for (std::size_t i = 0; i < kWord.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(subject[at + i])) != kWord[i]) return false;
    return true;
  };
  for (std::size_t at = 0; at + 4 <= subject.size(); ++at) {
    if (!cuit_at(at)) continue;
    std::size_t next = at + 4;
    while (next < subject.size() && std::isspace(static_cast<unsigned char>(subject[next]))) ++next;
    // A "cuit" without 11 digits behind it does not end the search; a later one may still match.
    if (eleven_digits_at(next)) return std::string(subject.substr(next, 11));
  }
  std::size_t run = 0;
  for (std::size_t i = 0; i < subject.size(); ++i) {
    run = std::isdigit(static_cast<unsigned char>(subject[i])) ? run + 1 : 0;
    // The run ends at i, so it began at i - 10. In "CN quelvo 20123456786" the digits start at 10,
    // the run reaches 11 at i = 20, and substr(10, 11) returns them.
    if (run == 11) return std::string(subject.substr(i - 10, 11));
  }
  return {};
}

}  // namespace quelvo::invoicing
