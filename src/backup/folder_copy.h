#pragma once
// The folder the person chose for the security copies, kept as a path in `carpeta_seguridad` so
// it keeps working after a restart, and the copy written there.
#include <filesystem>
#include <optional>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::backup {

// The chosen folder, when one is kept.
std::optional<std::filesystem::path> chosen_folder(const shell::AppStore& store);

// True when the folder exists and a file can be written in it now.
bool folder_is_writable(const std::filesystem::path& folder);

// Replaces "Quelvo-datos.quelvo" in the folder with `text` (whole or not at all); false when the folder is gone or the
// file cannot be written. The folder is never created: a folder that disappeared answers false.
bool write_folder_copy(const std::filesystem::path& folder, std::string_view text);

}  // namespace quelvo::backup
