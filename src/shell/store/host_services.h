#pragma once
// What the interface asks of the desktop host: the daily copy, the folder and file choosers, the
// installer hand-off and the running version. The host fills in what it has; a browser window
// without a host leaves the choosers empty, and the interface then says what it cannot do there.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "invoicing/arca_relay.h"

namespace quelvo::shell {

// A host command's outcome: the answer text, or the host's rejection text.
struct HostAnswer {
  bool ok = false;
  std::string text;
};

struct HostServices {
  // guardar_copia_diaria: answers the full path of the written file.
  std::function<HostAnswer(std::string_view nombre, std::string_view contenido)> daily_copy;
  // The native folder chooser; nothing when the person closes it. Empty when there is none.
  std::function<std::optional<std::filesystem::path>()> choose_folder;
  // The native file-open dialog with one filter ("Instalador", exe); nothing when closed. Empty
  // outside the desktop window.
  std::function<std::optional<std::string>()> choose_installer;
  // abrir_instalador: answers null when the installer started.
  std::function<HostAnswer(std::string_view ruta)> open_installer;
  // consultar_arca: ARCA reached through the relay; empty means unreachable.
  invoicing::ArcaRelay arca_relay;
  // The running version; empty when unknown.
  std::string version;
};

}  // namespace quelvo::shell
