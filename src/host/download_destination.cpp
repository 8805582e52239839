/*
 * Turns an offered file name into a path not yet in use, by cutting it to its last part and
 * numbering it until no directory entry matches.
 */
#include "host/download_destination.h"

#include <string>
#include <system_error>

namespace quelvo::host {
namespace {

// The offered name's last part; a name that is empty or only dots becomes "descarga".
std::string plain_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? suggested : suggested.substr(slash + 1));
  // An offered "a/" has an empty last part, and ".." would name the parent folder; both end here.
  if (name.find_first_not_of('.') == std::string::npos) return "descarga";
  return name;
}

bool taken(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link also counts as taken.
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path download_destination(const std::filesystem::path& folder,
                                           std::string_view suggested) {
  const std::string name = plain_name(suggested);
  const auto dot = name.rfind('.');
  // A leading dot starts no extension: ".perfil" is numbered ".perfil (2)", while "a.tar.gz"
  // becomes "a.tar (2).gz".
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string extension = has_extension ? name.substr(dot) : "";
  std::filesystem::path path = folder / name;
  for (int copy = 2; taken(path); ++copy)
    path = folder / (stem + " (" + std::to_string(copy) + ")" + extension);
  return path;
}

}  // namespace quelvo::host
