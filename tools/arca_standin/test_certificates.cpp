/*
 * Builds keys and X.509 certificates in memory with OpenSSL and hands them out as PEM text. Every
 * certificate goes through certificate_pem, which reads the keys back from PEM, fills in the
 * fields, signs and writes the result. OpenSSL objects live only within a call, so callers hold
 * plain strings and free nothing; the one state kept between calls is the serial counter.
 */
#include "arca_standin/test_certificates.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace quelvo::test {
namespace {

// Copies the bytes out, since the buffer still belongs to the BIO: call it before BIO_free.
std::string bio_text(BIO* bio) {
  BUF_MEM* buffer = nullptr;
  BIO_get_mem_ptr(bio, &buffer);
  return std::string(buffer->data, buffer->length);
}

// The caller owns the key returned and must free it with EVP_PKEY_free; text that does not parse
// throws, so the result is never null.
EVP_PKEY* read_key(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (key == nullptr) throw std::runtime_error("test key does not read");
  return key;
}

X509* read_certificate(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return certificate;
}

// Without a cipher the key is written unencrypted. With one, the passphrase is passed with its
// length, 7 characters without the terminator.
std::string key_pem(EVP_PKEY* key, const EVP_CIPHER* cipher = nullptr) {
  BIO* bio = BIO_new(BIO_s_mem());
  const char* pass = "secreta";
  PEM_write_bio_PKCS8PrivateKey(bio, key, cipher, cipher ? const_cast<char*>(pass) : nullptr,
                                cipher ? 7 : 0, nullptr, nullptr);
  std::string text = bio_text(bio);
  BIO_free(bio);
  return text;
}

// The context gives OpenSSL the certificates it needs for values such as "hash", which it computes
// from the subject's public key. X509_add_ext stores a copy, so the extension is freed here; -1
// appends it.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

}  // namespace

std::string rsa_key_pem(int bits) {
  EVP_PKEY* key = EVP_RSA_gen(bits);
  std::string text = key_pem(key);
  EVP_PKEY_free(key);
  return text;
}

std::string ec_key_pem() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  std::string text = key_pem(key);
  EVP_PKEY_free(key);
  return text;
}

std::string encrypted_key_pem(const std::string& rsa_key) {
  EVP_PKEY* key = read_key(rsa_key);
  std::string text = key_pem(key, EVP_aes_256_cbc());
  EVP_PKEY_free(key);
  return text;
}

std::string certificate_pem(const std::string& key_text, const std::string& cuit,
                            std::time_t not_before, std::time_t not_after,
                            const KeyAndCertificate* issuer, bool authority,
                            const std::string& dns_names) {
  EVP_PKEY* key = read_key(key_text);
  X509* certificate = X509_new();
  // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate, 2);
  // Shared by all calls in the process, so certificates of one authority get different serials:
  // the first is 1001, the next 1002.
  static long serial = 1000;
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serial);
  ASN1_TIME_set(X509_getm_notBefore(certificate), not_before);
  ASN1_TIME_set(X509_getm_notAfter(certificate), not_after);
  X509_set_pubkey(certificate, key);
  // This points into the certificate, so entries added here change its subject directly and the
  // name is not freed separately.
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(
      name, "CN", MBSTRING_UTF8,
      reinterpret_cast<const unsigned char*>(authority ? "Autoridad de prueba" : "quelvo"), -1, -1,
      0);
  // This serialNumber is an attribute of the subject and is unrelated to the certificate's own
  // serial set above.
  if (!cuit.empty()) {
    const std::string serial_name = "CUIT " + cuit;
    X509_NAME_add_entry_by_txt(name, "serialNumber", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(serial_name.c_str()), -1, -1,
                               0);
  }
  X509* issuer_certificate = issuer ? read_certificate(issuer->certificate) : nullptr;
  // When self-signed, signer and key are the same object, which is why the cleanup compares them
  // before freeing the signer.
  EVP_PKEY* signer = issuer ? read_key(issuer->key) : key;
  // The issuer name is copied, so the subject must be complete by now: a self-signed certificate
  // needs both names equal.
  X509_set_issuer_name(certificate,
                       issuer_certificate ? X509_get_subject_name(issuer_certificate) : name);
  X509* context_issuer = issuer_certificate ? issuer_certificate : certificate;
  if (authority) {
    add_extension(certificate, context_issuer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(certificate, context_issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  // The hash is taken over the public key, so X509_set_pubkey has to come first.
  add_extension(certificate, context_issuer, NID_subject_key_identifier, "hash");
  if (!dns_names.empty())
    add_extension(certificate, context_issuer, NID_subject_alt_name, dns_names.c_str());
  // The signature covers every field and extension, so it comes last; a later change would
  // invalidate it.
  X509_sign(certificate, signer, EVP_sha256());
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate);
  std::string text = bio_text(bio);
  BIO_free(bio);
  X509_free(certificate);
  if (issuer_certificate) X509_free(issuer_certificate);
  if (signer != key) EVP_PKEY_free(signer);
  EVP_PKEY_free(key);
  return text;
}

KeyAndCertificate test_authority() {
  KeyAndCertificate authority;
  authority.key = rsa_key_pem();
  // The two moments are midnight UTC on 1 January of 2020 and of 2040. The empty CUIT leaves
  // serialNumber out of the subject, and the null issuer makes the certificate self-signed.
  authority.certificate = certificate_pem(authority.key, "", 1577836800, 2208988800, nullptr, true);
  return authority;
}

KeyAndCertificate issued_for(const KeyAndCertificate& authority, const std::string& cuit,
                             std::time_t not_before, std::time_t not_after) {
  KeyAndCertificate issued;
  issued.key = rsa_key_pem();
  // The authority flag keeps its default of false, so the certificate carries no CA extensions.
  issued.certificate = certificate_pem(issued.key, cuit, not_before, not_after, &authority);
  return issued;
}

}  // namespace quelvo::test
