#pragma once
// Opening a backup: everything the file holds replaces the data of this computer, as one
// transaction of the table store, so a write that fails leaves every table as it was.
#include <string_view>

#include "backup/backup_reader.h"
#include "shell/store/app_store.h"

namespace quelvo::backup {

inline constexpr std::string_view kOldPhoneFile =
    "Ese archivo ya no se usa. Los datos van por el servidor.";

// Writes a backup already read. Call under the application's lock; reading the file (the slow
// part) needs no lock.
shell::ActionResult restore_backup(shell::AppStore& store, const BackupReading& reading);

// abrirRespaldo: reads the text and restores it; answers `creado` on success.
shell::ActionResult abrir_respaldo(shell::AppStore& store, std::string_view text);

}  // namespace quelvo::backup
