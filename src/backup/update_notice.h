#pragma once
// New versions are announced by the developer account as the shared document `actualizacion`;
// every device whose running version is older shows a banner, and on the desktop the installer
// the person picks is handed to the host.
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "shell/store/app_store.h"
#include "shell/store/host_services.h"
#include "ui/html.h"

namespace quelvo::backup {

// publicarActualizacion
shell::ActionResult publicar_actualizacion(shell::AppStore& store, std::string_view version,
                                           std::string_view mensaje);

// The banner under the connection notice, or nothing when the running version is not older than
// the announced one (or either is unknown).
ui::Html update_banner(const shell::AppStore& store);

// Whether this window can hand an installer to the host (only inside the desktop window).
bool installer_available(const shell::AppStore& store);

// The outcome of the installer hand-off, as the settings screen shows it.
struct InstallerOutcome {
  std::string ok;     // the success text, or empty
  std::string error;  // the installer error, or empty
};

// Opens the host's file dialog (filter "Instalador", exe) and hands the chosen file to
// abrir_instalador. Closing the dialog answers both texts empty. Call WITHOUT the application's
// lock: the dialog waits for the person.
InstallerOutcome open_new_installer(const shell::HostServices& host);

}  // namespace quelvo::backup
