#pragma once
// The store's side of the security copies: the recovery offer, recovering the last copy, and the
// folder the copies also go to. Call under the application's lock.
#include <filesystem>
#include <optional>

#include "shell/store/app_store.h"

namespace quelvo::backup {

// copiaParaRecuperar: the stored copy (`creado`, `registros`, `texto`) when it holds records while
// the eight tables are empty.
std::optional<store::Row> copia_para_recuperar(shell::AppStore& store);

// tieneCarpetaSeguridad
bool tiene_carpeta_seguridad(const shell::AppStore& store);

// At start: avisoCopia from the recovery offer, carpetaFijada from the kept folder.
void follow_copies_at_start(shell::AppStore& store);

// restaurarCopia: the last security copy, or the one before the last restore.
shell::ActionResult restaurar_copia(shell::AppStore& store);

inline constexpr std::string_view kNoFolderChooser =
    "Esta computadora guarda los datos en la aplicación. El navegador no permite elegir una "
    "carpeta.";
inline constexpr std::string_view kFolderNotChosen =
    "No se eligió una carpeta. Los datos siguen guardados en la aplicación.";
inline constexpr std::string_view kFolderNotWritable =
    "Sin permiso, la copia queda dentro de la aplicación.";

// fijarCarpeta, once the person answered the folder chooser (nothing when closed without a
// choice): keeps the folder, asks for a copy and sets carpetaFijada.
shell::ActionResult fijar_carpeta(shell::AppStore& store,
                                  const std::optional<std::filesystem::path>& chosen);

}  // namespace quelvo::backup
