/*
 * Builds the per-user configuration and data paths from the environment on each call, without
 * creating the folders.
 */
#include "host/folders.h"

#include <cstdlib>
#include <stdexcept>

#include "quelvo/build_settings.h"

namespace quelvo::host {
namespace {

std::filesystem::path user_folder(const char* variable, const char* fallback_under_home) {
  const char* set = std::getenv(variable);
  // An unset, empty or relative value falls through to the folder under HOME; "/x" gives "/x/"
  // plus the identifier.
  if (set != nullptr && *set == '/') return std::filesystem::path(set) / build::kAppId;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    throw std::runtime_error("No se pudo determinar la carpeta del usuario (falta HOME)");
  return std::filesystem::path(home) / fallback_under_home / build::kAppId;
}

}  // namespace

std::filesystem::path config_folder() { return user_folder("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path data_folder() { return user_folder("XDG_DATA_HOME", ".local/share"); }

}  // namespace quelvo::host
