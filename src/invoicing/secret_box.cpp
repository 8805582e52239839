/*
 * Encrypts text with AES-256-GCM and carries nonce, cipher text and tag together as one Base64
 * string. Sealing and opening both get their key from data_key, which reads or creates the key
 * file on first use and then answers from memory. The document methods wrap this for JSON objects:
 * one serialises and seals, the other opens and parses. A key problem throws, while text that
 * can't be opened yields an empty result.
 */
#include "invoicing/secret_box.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "invoicing/openssl_parts.h"

namespace quelvo::invoicing {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::string_view kSealedField = "cifrado";

using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string read_whole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Created once with owner-only rights, never replaced: a new key would lose every sealed secret.
std::string new_key_file(const std::filesystem::path& file) {
  std::string key(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
    throw std::runtime_error("No se pudo crear la clave de los datos protegidos.");
  std::filesystem::create_directories(file.parent_path());
  // O_EXCL makes the call fail when the file already exists, so two processes starting together
  // can't overwrite each other's key.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
  // Any other failure to open ends here too; a short or empty read is then caught by the length
  // check in data_key.
  if (fd < 0) return read_whole(file);  // another writer made it first
  // fsync comes before the key is handed out, so that nothing is sealed with a key that a crash
  // could still lose.
  const bool written =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) throw std::runtime_error("No se pudo guardar la clave de los datos protegidos.");
  return key;
}

}  // namespace

const std::string& SecretBox::data_key() {
  // Only a key of full length counts as loaded, so after a failed read the next call goes back to
  // the file.
  if (key_.size() == kKeySize) return key_;
  // An error while looking counts as absent; new_key_file still can't overwrite a key that is
  // there.
  std::error_code missing;
  key_ =
      std::filesystem::exists(key_file_, missing) ? read_whole(key_file_) : new_key_file(key_file_);
  if (key_.size() != kKeySize)
    throw std::runtime_error("La clave de los datos protegidos está dañada.");
  return key_;
}

std::string SecretBox::seal(std::string_view plain) {
  const std::string& key = data_key();
  // GCM cipher text is as long as its input, so 5 bytes of text need 12 + 5 + 16 = 33.
  std::string sealed(kNonceSize + plain.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
  // The nonce must be new for each call: GCM stops protecting text when a nonce repeats under the
  // same key.
  if (RAND_bytes(bytes, kNonceSize) != 1) throw std::runtime_error("No se pudo proteger el dato.");
  CipherPtr cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0, final_length = 0;
  // The chain stops at the first failing step, and the tag can be read only after the final step.
  const bool done =
      cipher &&
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1 &&
      EVP_EncryptUpdate(cipher.get(), bytes + kNonceSize, &length,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(cipher.get(), bytes + kNonceSize + length, &final_length) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          bytes + kNonceSize + plain.size()) == 1;
  if (!done) throw std::runtime_error("No se pudo proteger el dato.");
  return openssl::base64(sealed);
}

std::optional<std::string> SecretBox::open(std::string_view sealed_text) {
  const std::optional<std::string> sealed = openssl::from_base64(sealed_text);
  // Sealed empty text is exactly 28 bytes; anything shorter would make the subtraction for `size`
  // wrap around.
  if (!sealed || sealed->size() < kNonceSize + kTagSize) return std::nullopt;
  const std::string& key = data_key();
  const auto* bytes = reinterpret_cast<const unsigned char*>(sealed->data());
  const std::size_t size = sealed->size() - kNonceSize - kTagSize;
  std::string plain(size, '\0');
  CipherPtr cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0, final_length = 0;
  // A copy, because the control call takes a pointer to non-const data.
  std::string tag(sealed->substr(kNonceSize + size));
  const bool done =
      cipher &&
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char*>(key.data()), bytes) == 1 &&
      EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                        bytes + kNonceSize, static_cast<int>(size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                          &final_length) == 1;
  // `plain` is already filled before the tag is verified in the final step, so it must not leave
  // this method when that step fails.
  if (!done) return std::nullopt;
  return plain;
}

boost::json::object SecretBox::sealed_document(std::string_view key,
                                               const boost::json::object& plain) {
  return {{"key", key}, {kSealedField, seal(boost::json::serialize(plain))}};
}

boost::json::object SecretBox::opened_document(const boost::json::object& stored) {
  const auto* sealed = stored.if_contains(kSealedField);
  // A document without a sealed text field is taken as plain and returned unchanged.
  if (sealed == nullptr || !sealed->is_string()) return stored;
  const std::optional<std::string> plain = open(sealed->get_string());
  if (!plain) return {};
  boost::system::error_code error;
  // With an error code, bad JSON doesn't throw; it gives an empty object, as does JSON that isn't
  // an object.
  boost::json::value parsed = boost::json::parse(*plain, error);
  return !error && parsed.is_object() ? parsed.get_object() : boost::json::object();
}

}  // namespace quelvo::invoicing
