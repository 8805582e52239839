/*
 * Makes the access secret from 16 random bytes and checks offered ones against it.
 */
#include "host/server/secret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace quelvo::host::server {

std::string new_secret() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no hay números aleatorios para la clave de acceso");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    // High half first, so the byte 0x3f becomes "3f" and 16 bytes always give 32 digits.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

// The sizes must be compared first, since CRYPTO_memcmp reads secret.size() bytes from both texts.
bool same_secret(std::string_view offered, std::string_view secret) {
  // The length of the secret is no secret: every secret has 32 digits.
  return offered.size() == secret.size() &&
         CRYPTO_memcmp(offered.data(), secret.data(), secret.size()) == 0;
}

}  // namespace quelvo::host::server
