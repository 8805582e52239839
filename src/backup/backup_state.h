#pragma once
// What the backup subsystem keeps beside each application store, for as long as the store lives:
// the host's services, the way to ask for a security copy, and the three values the screens show.
// Read and written under the application's lock.
//
// For the dashboard's recovery card and the settings screen:
//   aviso_copia(store)     avisoCopia: `creado` of the copy offered for recovery, or empty
//   carpeta_fijada(store)  carpetaFijada: whether a folder for the copies is chosen
//   copia_ruta(store)      copiaRuta: where the last daily copy was written, or empty
//   host_services(store)   what the host offers (installer_available in update_notice.h)
#include <functional>
#include <string>

#include "shell/store/app_store.h"
#include "shell/store/host_services.h"

namespace quelvo::backup {

struct BackupState {
  shell::HostServices host;
  std::function<void()> request_copy;  // empty until the security copies run
  std::string aviso_copia;
  bool carpeta_fijada = false;
  std::string copia_ruta;
};

// The state of this store, made empty the first time it is asked for.
BackupState& backup_state(const shell::AppStore& store);
// Called as the store goes.
void forget_backup_state(const shell::AppStore& store);

// Asks for a security copy soon, without waiting for it; false when the copies do not run.
bool request_security_copy(const shell::AppStore& store);

inline const std::string& aviso_copia(const shell::AppStore& store) {
  return backup_state(store).aviso_copia;
}
inline bool carpeta_fijada(const shell::AppStore& store) {
  return backup_state(store).carpeta_fijada;
}
inline const std::string& copia_ruta(const shell::AppStore& store) {
  return backup_state(store).copia_ruta;
}
inline const shell::HostServices& host_services(const shell::AppStore& store) {
  return backup_state(store).host;
}

}  // namespace quelvo::backup
