#pragma once
// Secrets at rest (the fiscal data with the private key, ARCA's ticket) are sealed with
// AES-256-GCM under a data key that lives in a file only the user can read, in the configuration
// folder. A document found in plain form is still read, so data written before sealing keeps
// working.
#include <boost/json/object.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::invoicing {

class SecretBox {
 public:
  explicit SecretBox(std::filesystem::path key_file) : key_file_(std::move(key_file)) {}

  // Base64 of nonce, cipher text and tag. Throws std::runtime_error (Spanish text) when the data
  // key cannot be made or read.
  std::string seal(std::string_view plain);
  // Nothing when the text was not sealed with this key or was altered.
  std::optional<std::string> open(std::string_view sealed);

  // The stored form of a secret document: only its key and the sealed JSON text.
  boost::json::object sealed_document(std::string_view key, const boost::json::object& plain);
  // The document as it was before sealing; a plain document as it is; empty when it cannot be
  // opened.
  boost::json::object opened_document(const boost::json::object& stored);

 private:
  const std::string& data_key();
  std::filesystem::path key_file_;
  std::string key_;
};

}  // namespace quelvo::invoicing
