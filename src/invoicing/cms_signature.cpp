/*
 * Signs a text with a certificate and its key, in four steps that each end the work on failure:
 * read both PEM texts, build an empty CMS structure, add the signer and the content, and encode
 * the result.
 */
#include "invoicing/cms_signature.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "invoicing/openssl_parts.h"

namespace quelvo::invoicing {
namespace {

using CmsPtr =
    std::unique_ptr<CMS_ContentInfo, openssl::Freer<CMS_ContentInfo, CMS_ContentInfo_free>>;

}  // namespace

std::optional<std::string> cms_signature(std::string_view content, std::string_view certificate_pem,
                                         std::string_view key_pem) {
  const openssl::X509Ptr certificate = openssl::certificate_of(certificate_pem);
  const openssl::KeyPtr key = openssl::private_key_of(key_pem);
  if (!certificate || !key) return std::nullopt;
  openssl::BioPtr data = openssl::memory_of(content);
  // CMS_PARTIAL leaves the structure open so that the signer can be added with SHA-256 before
  // CMS_final; CMS_BINARY keeps line endings unchanged.
  const unsigned flags = CMS_BINARY | CMS_NOATTR | CMS_PARTIAL | CMS_NOSMIMECAP;
  CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
  if (!cms ||
      CMS_add1_signer(cms.get(), certificate.get(), key.get(), EVP_sha256(), flags) == nullptr ||
      CMS_final(cms.get(), data.get(), nullptr, CMS_BINARY) != 1)
    return std::nullopt;
  openssl::BioPtr der(BIO_new(BIO_s_mem()));
  if (i2d_CMS_bio(der.get(), cms.get()) != 1) return std::nullopt;
  // The buffer still belongs to der, so it is encoded before der goes.
  BUF_MEM* buffer = nullptr;
  BIO_get_mem_ptr(der.get(), &buffer);
  return openssl::base64(std::string_view(buffer->data, buffer->length));
}

}  // namespace quelvo::invoicing
