#include "host/commands/installer.h"

#include <unicode/utf8.h>

#include <system_error>

namespace quelvo::host {
namespace {

bool is_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    UChar32 character;
    U8_NEXT(bytes, at, length, character);
    if (character < 0) return false;
  }
  return true;
}

// The name after the last separator, ignoring separators at the end; empty when there is none or
// it is not valid UTF-8.
std::string last_component(std::string_view path) {
  const auto end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return {};
  path = path.substr(0, end + 1);
  const auto separator = path.rfind('/');
  if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
  return is_utf8(path) ? std::string(path) : std::string();
}

// Lower-casing only ASCII letters is enough here: no other character lower-cases to one of the
// letters of "quelvo" or ".exe", so the checks below see the same result as with full Unicode.
std::string ascii_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Only the file's own name is judged: a folder called "quelvo" does not make any file in it an
// installer.
bool named_like_installer(std::string_view ruta) {
  const std::string name = ascii_lower(last_component(ruta));
  return name.ends_with(".exe") && name.find("quelvo") != std::string::npos &&
         name.find("..") == std::string::npos;
}

enum class Found { missing, not_installer, installer };

// Follows links, so a link to the installer is judged by the installer itself. A path with a NUL
// byte cannot reach a file at all (the system would read a shorter path).
Found look_at(std::string_view ruta) {
  if (ruta.find('\0') != std::string_view::npos) return Found::missing;
  const std::filesystem::path file(ruta);
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error) return Found::missing;
  if (!std::filesystem::is_regular_file(status)) return Found::not_installer;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return Found::missing;
  return size >= kMinInstallerBytes && size <= kMaxInstallerBytes ? Found::installer
                                                                  : Found::not_installer;
}

}  // namespace

CommandAnswer open_installer(std::string_view ruta, const ProcessStarter& start) {
  if (!named_like_installer(ruta))
    return CommandAnswer::rejected("Ese archivo no es el instalador de Quelvo.");
  switch (look_at(ruta)) {
    case Found::missing:
      return CommandAnswer::rejected("No se encontró el archivo.");
    case Found::not_installer:
      return CommandAnswer::rejected("Ese archivo no parece el instalador de Quelvo.");
    case Found::installer:
      break;
  }
  if (!start(std::filesystem::path(ruta), {"/UPDATE"}))
    return CommandAnswer::rejected("No se pudo abrir el instalador.");
  return CommandAnswer::accepted(nullptr);
}

}  // namespace quelvo::host
