#include "host/commands/daily_copy.h"

#include <exception>
#include <system_error>

#include "store/files.h"

namespace quelvo::host {
namespace {

// The interface names each copy "Quelvo-<day>.quelvo". Both parts come from outside the host, so
// anything that could reach another folder (separators, "..") is refused. Bytes are compared as
// they are, capitals included; the prefix alone already makes the name at least 7 bytes long.
bool is_copy_name(std::string_view name) {
  return name.starts_with("Quelvo-") && name.ends_with(".quelvo") &&
         name.find("..") == std::string_view::npos &&
         name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

CommandAnswer save_daily_copy(std::string_view nombre, std::string_view contenido,
                              const FolderResolver& data_folder, std::size_t largest) {
  if (!is_copy_name(nombre)) return CommandAnswer::rejected("Nombre de copia no válido");
  if (contenido.size() > largest) return CommandAnswer::rejected("La copia es demasiado grande");

  std::filesystem::path copies;
  try {
    copies = data_folder() / "copias";
  } catch (const std::exception& error) {
    return CommandAnswer::rejected(error.what());
  }
  std::error_code error;
  std::filesystem::create_directories(copies, error);
  if (error) return CommandAnswer::rejected(error.message());

  const std::filesystem::path file = copies / nombre;
  // A later copy of the day replaces the earlier one only once it is whole on the disk; a full
  // disk or a crash part-way leaves the earlier one.
  if (auto failed = store::replace_file(file, contenido))
    return CommandAnswer::rejected(failed.message());
  return CommandAnswer::accepted(boost::json::string(file.string()));
}

}  // namespace quelvo::host
