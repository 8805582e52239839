#pragma once
// The data buttons at the foot of the module list: "Guardar backup", the two pickers that open a
// backup ("Seleccionar" and "Abrir backup") and "Proteger la computadora". Their messages show
// below the buttons.
#include "shell/screen.h"

namespace quelvo::backup {

// Where the page fetches the backup to save, and sends the file to open.
inline constexpr std::string_view kBackupAddress = "/_/respaldo";
inline constexpr std::string_view kProtectEvent = "datos.proteger";

// The settings screen's "Abrir el instalador nuevo" sends this event; the program opens the host's
// file dialog without holding up anything else, hands the file to the host, and leaves the outcome
// in the screen's working values under these keys (the other one emptied).
inline constexpr std::string_view kOpenInstallerEvent = "datos.instalador";
inline constexpr std::string_view kInstallerOkValue = "instalador_ok";
inline constexpr std::string_view kInstallerErrorValue = "instalador_error";

ui::Html data_buttons(shell::ScreenContext& context);

// "Guardar backup": the page downloads the backup once the answer is shown. True when handled.
bool handle_data_event(std::string_view event, shell::EventContext& context);

// The address an event asked the page to download, taken so it is downloaded once; empty when
// none.
std::string take_download(shell::WindowSession& window);

}  // namespace quelvo::backup
