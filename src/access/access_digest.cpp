/*
 * Feeds a fixed prefix and then the code through one hash context and writes the result as
 * hexadecimal, beside a check for text of that same shape. Any OpenSSL step that fails ends in an
 * exception, so a caller never gets a partial digest.
 */
#include "access/access_digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quelvo::access {
namespace {

constexpr std::string_view kPrefix = "tarmel:";
// SHA-256 gives 32 bytes, and hex() writes two characters for each.
constexpr std::size_t kDigestLength = 64;

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

void fail_unless(int status) {
  if (status != 1) throw std::runtime_error("No se pudo calcular el resumen del código");
}

std::string hex(const unsigned char* bytes, unsigned int length) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first and leading zeros kept: byte 0x0A becomes "0a".
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}

// Capitals are refused because hex() never writes them, and digests compared as text must have one
// spelling.
bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string access_digest(std::string_view code) {
  Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context) throw std::runtime_error("No se pudo calcular el resumen del código");
  fail_unless(EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr));
  fail_unless(EVP_DigestUpdate(context.get(), kPrefix.data(), kPrefix.size()));
  fail_unless(EVP_DigestUpdate(context.get(), code.data(), code.size()));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  fail_unless(EVP_DigestFinal_ex(context.get(), digest, &length));
  return hex(digest, length);
}

bool is_digest(std::string_view text) {
  return text.size() == kDigestLength && std::all_of(text.begin(), text.end(), is_lower_hex);
}

}  // namespace quelvo::access
