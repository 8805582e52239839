#pragma once
// Which hosted backend this device talks to, if any: the server stored under `quelvo_cloud`, else
// the factory server the program was built with, else none (local data only).
#include <optional>
#include <string>
#include <string_view>

#include "store/preferences.h"

namespace quelvo::sync {

struct ServerSettings {
  std::string url;
  std::string anon_key;
};

std::optional<ServerSettings> settings_in_force(const store::Preferences& preferences);
// Writes `quelvo_cloud`: the address trimmed without one trailing "/", the key trimmed.
void store_settings(store::Preferences& preferences, std::string_view url, std::string_view key);
// Once at start: a device with nothing stored, or still on the previous factory server, follows
// the factory server of this build. True when the stored settings were replaced.
bool apply_factory_server(store::Preferences& preferences, std::string_view factory_url,
                          std::string_view factory_key);
bool apply_factory_server(store::Preferences& preferences);

// An address and key a server may be switched to: "https://" and more, a key of 20 or more.
std::optional<ServerSettings> acceptable_server(std::string_view url, std::string_view key);

}  // namespace quelvo::sync
