#include "backup/folder_copy.h"

#include <fstream>

#include "backup/security_copies.h"
#include "domain/fields.h"
#include "store/files.h"

namespace quelvo::backup {

std::optional<std::filesystem::path> chosen_folder(const shell::AppStore& store) {
  const boost::json::object kept = store.document_object("carpeta_seguridad");
  std::string_view ruta = domain::text_field(kept, "ruta");
  if (ruta.empty()) return std::nullopt;
  return std::filesystem::path(ruta);
}

bool folder_is_writable(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  std::filesystem::path probe = folder / ".quelvo-prueba";
  bool written = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc));
  std::filesystem::remove(probe, error);
  return written;
}

bool write_folder_copy(const std::filesystem::path& folder, std::string_view text) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  // Beside the old copy and then over it: a full or read-only disk, or a crash part-way, leaves
  // the last copy whole.
  return !store::replace_file(folder / kFolderCopyName, text);
}

}  // namespace quelvo::backup
