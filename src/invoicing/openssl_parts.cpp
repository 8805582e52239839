/*
 * Wraps OpenSSL's memory reads and Base64 so that the callers handle owned objects and strings. A
 * failed PEM read gives an empty owner, which callers must test.
 */
#include "invoicing/openssl_parts.h"

#include <openssl/pem.h>

namespace quelvo::invoicing::openssl {
namespace {

// Without a callback OpenSSL would ask for the passphrase on the terminal; -1 reports failure
// instead.
int no_passphrase(char*, int, int, void*) { return -1; }

}  // namespace

// The BIO reads the text in place without copying it, so the text must outlive it.
BioPtr memory_of(std::string_view text) {
  return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

X509Ptr certificate_of(std::string_view pem) {
  BioPtr bio = memory_of(pem);
  return X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, no_passphrase, nullptr));
}

KeyPtr private_key_of(std::string_view pem) {
  BioPtr bio = memory_of(pem);
  return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, no_passphrase, nullptr));
}

std::string base64(std::string_view bytes) {
  // Four characters for each 3 bytes begun: 4 bytes give 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(written);
  return out;
}

std::optional<std::string> from_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(3 * text.size() / 4, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, less 2 for the padding, so 1
  // byte remains.
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  out.resize(written - padding);
  return out;
}

}  // namespace quelvo::invoicing::openssl
