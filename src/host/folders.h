#pragma once
// The per-user folders named after the application identifier.
#include <filesystem>

namespace quelvo::host {

// $XDG_CONFIG_HOME (else ~/.config) joined with the identifier: holds quelvo.db and preferences.
std::filesystem::path config_folder();
// $XDG_DATA_HOME (else ~/.local/share) joined with the identifier: holds the copias folder.
std::filesystem::path data_folder();

}  // namespace quelvo::host
