#include "store/preferences.h"

#include <boost/json/serialize.hpp>
#include <stdexcept>
#include <system_error>

#include "domain/json_text.h"
#include "store/files.h"

namespace quelvo::store {
namespace {

// Anything but a JSON object is treated as no preferences at all: the interface falls back to its
// defaults instead of failing to start over a damaged file.
boost::json::object read_values(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = read_file(file);
  if (!bytes) return {};
  boost::system::error_code error;
  boost::json::value parsed = domain::parse_outside_json(*bytes, error);
  if (error || !parsed.is_object()) return {};
  return std::move(parsed.as_object());
}

std::runtime_error write_failure(const std::error_code& error) {
  return std::runtime_error("No se pudieron guardar las preferencias: " + error.message());
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder)
    : file_(std::move(folder) / "preferencias.json"), values_(read_values(file_)) {}

std::optional<std::string> Preferences::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const boost::json::value* value = values_.if_contains(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const boost::json::string& text = value->get_string();
  return std::string(text.data(), text.size());
}

void Preferences::set(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  boost::json::object changed = values_;
  changed[key] = value;
  store(std::move(changed));
}

void Preferences::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!values_.contains(key)) return;
  boost::json::object changed = values_;
  changed.erase(key);
  store(std::move(changed));
}

// Writes first and only then adopts the new values, so a failed write leaves both the file and
// what get answers as they were. Values that are not texts are kept as they were found.
void Preferences::store(boost::json::object changed) {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) throw write_failure(error);
  if (auto failed = replace_file(file_, boost::json::serialize(changed)))
    throw write_failure(failed);
  values_ = std::move(changed);
}

}  // namespace quelvo::store
