#pragma once
// The small pieces of OpenSSL every reader and writer of certificates, keys and sealed data here
// shares: owners that free what OpenSSL hands out, PEM read from memory without prompts, Base64.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::invoicing::openssl {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* pointer) const { Free(pointer); }
};
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;

BioPtr memory_of(std::string_view text);
// Nothing when the text holds no certificate OpenSSL reads.
X509Ptr certificate_of(std::string_view pem);
// Never prompts: an encrypted key has no passphrase here and simply does not read.
KeyPtr private_key_of(std::string_view pem);

// On one line, without line breaks.
std::string base64(std::string_view bytes);
// Nothing when the text is not Base64.
std::optional<std::string> from_base64(std::string_view text);

}  // namespace quelvo::invoicing::openssl
