/*
 * Draws the data buttons and carries a download request from an event to the page. The save event
 * writes no file itself: it leaves an address among the window's values, and take_download later
 * hands that address over. The pickers work through their attributes, which name the address the
 * file goes to and the question asked first.
 */
#include "backup/data_controls.h"

#include "ui/controls.h"

namespace quelvo::backup {
namespace {

using namespace ui;

constexpr std::string_view kSaveEvent = "datos.guardar_respaldo";
constexpr std::string_view kDownloadValue = "_descarga";

// A picker that sends the chosen file to the program once the person accepts the confirmation.
Html backup_picker(std::string_view caption) {
  return element(
      "label", {{"class", "boton secundario archivo"}},
      {text(caption),
       element("input",
               {{"type", "file"},
                {"accept", ".quelvo,application/json,text/plain"},
                {"data-subir", std::string(kBackupAddress)},
                {"data-confirmar",
                 "Abrir este backup reemplaza los datos de esta computadora. ¿Continúa?"}})});
}

}  // namespace

Html data_buttons(shell::ScreenContext& /*context*/) {
  return element("div", {{"class", "datos"}},
                 {event_button("Guardar backup", kSaveEvent, {}, "boton secundario"),
                  backup_picker("Seleccionar"), backup_picker("Abrir backup"),
                  event_button("Proteger la computadora", kProtectEvent, {}, "boton secundario")});
}

bool handle_data_event(std::string_view event, shell::EventContext& context) {
  // Other events leave the window untouched, including the protect event whose button is drawn
  // above.
  if (event != kSaveEvent) return false;
  context.window.mensaje_pie = "Backup guardado.";
  context.window.values[kDownloadValue] = kBackupAddress;
  return true;
}

std::string take_download(shell::WindowSession& window) {
  std::string address = window.value(kDownloadValue);
  // Without this the address would stay in the window, and the next call would ask for the same
  // download again.
  window.values.erase(kDownloadValue);
  return address;
}

}  // namespace quelvo::backup
