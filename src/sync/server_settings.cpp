#include "sync/server_settings.h"

#include "domain/json_text.h"
#include "domain/text.h"
#include "quelvo/build_settings.h"

namespace quelvo::sync {
namespace {

std::string without_trailing_slash(std::string_view url) {
  std::string out(domain::trim(url));
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::optional<ServerSettings> stored_settings(const store::Preferences& preferences) {
  std::optional<std::string> text = preferences.get("quelvo_cloud");
  if (!text) return std::nullopt;
  boost::system::error_code error;
  boost::json::value stored = domain::parse_outside_json(*text, error);
  if (error || !stored.is_object()) return std::nullopt;
  const auto* url = stored.as_object().if_contains("url");
  const auto* key = stored.as_object().if_contains("anonKey");
  if (!url || !key || !url->is_string() || !key->is_string()) return std::nullopt;
  ServerSettings settings{without_trailing_slash(url->get_string()),
                          std::string(domain::trim(key->get_string()))};
  if (settings.url.empty() || settings.anon_key.empty()) return std::nullopt;
  return settings;
}

}  // namespace

std::optional<ServerSettings> settings_in_force(const store::Preferences& preferences) {
  if (auto stored = stored_settings(preferences)) return stored;
  std::string factory = without_trailing_slash(build::kFactoryServerUrl);
  if (factory.empty()) return std::nullopt;
  return ServerSettings{factory, build::kFactoryServerKey};
}

}  // namespace quelvo::sync
