#pragma once
// Which hosted backend this device talks to, if any: the server stored under `quelvo_cloud`, else
// the factory server the program was built with, else none (local data only).
#include <optional>
#include <string>

#include "store/preferences.h"

namespace quelvo::sync {

struct ServerSettings {
  std::string url;
  std::string anon_key;
};

std::optional<ServerSettings> settings_in_force(const store::Preferences& preferences);

}  // namespace quelvo::sync
