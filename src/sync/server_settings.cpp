/*
 * Keeps a hosted server's address and key as one JSON object in the preferences and settles which
 * server applies. Reading and writing trim the same way, so addresses compare as plain text.
 * Stored text that cannot be used counts as nothing stored, which lets the factory server step in.
 * A second preference holds the last factory address seen at start, by which a device following
 * the factory is told from one given its own server.
 */
#include "sync/server_settings.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "domain/text.h"
#include "quelvo/build_settings.h"

namespace quelvo::sync {
namespace {

constexpr const char* kCloudKey = "quelvo_cloud";
constexpr const char* kFactoryMarkerKey = "quelvo_cloud_fabrica";

std::string without_trailing_slash(std::string_view url) {
  std::string out(domain::trim(url));
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::optional<ServerSettings> stored_settings(const store::Preferences& preferences) {
  std::optional<std::string> text = preferences.get(kCloudKey);
  if (!text) return std::nullopt;
  boost::system::error_code error;
  // Parsed with an error code, so damaged text gives no settings instead of throwing.
  boost::json::value stored = boost::json::parse(*text, error);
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

void store_settings(store::Preferences& preferences, std::string_view url, std::string_view key) {
  boost::json::object stored{{"url", without_trailing_slash(url)},
                             {"anonKey", std::string(domain::trim(key))}};
  preferences.set(kCloudKey, boost::json::serialize(stored));
}

bool apply_factory_server(store::Preferences& preferences, std::string_view factory_url,
                          std::string_view factory_key) {
  std::string factory = without_trailing_slash(factory_url);
  if (factory.empty()) return false;
  std::optional<ServerSettings> stored = stored_settings(preferences);
  std::string marker = preferences.get(kFactoryMarkerKey).value_or("");
  // With marker A and a new factory B, a device stored on A moves to B, while one stored on C
  // stays. The same address with a changed key also counts as a replacement; an empty marker never
  // displaces stored settings.
  bool replace = !stored || (!marker.empty() && stored->url == marker &&
                             (stored->url != factory || stored->anon_key != factory_key));
  if (replace) store_settings(preferences, factory, factory_key);
  preferences.set(kFactoryMarkerKey, factory);
  return replace;
}

bool apply_factory_server(store::Preferences& preferences) {
  return apply_factory_server(preferences, build::kFactoryServerUrl, build::kFactoryServerKey);
}

std::optional<ServerSettings> acceptable_server(std::string_view url, std::string_view key) {
  ServerSettings settings{without_trailing_slash(url), std::string(domain::trim(key))};
  std::string scheme = settings.url.substr(0, 8);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "https://" || settings.url.size() <= 8 || settings.anon_key.size() < 20)
    return std::nullopt;
  return settings;
}

}  // namespace quelvo::sync
