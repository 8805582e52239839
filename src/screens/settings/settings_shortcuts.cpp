/*
 * Draws the shortcut buttons from a fixed table, each with its destination in "data-ruta". The
 * settings screen uses the same button for its database entry.
 */
#include "screens/settings/settings_shortcuts.h"

#include <vector>

namespace quelvo::screens {

using namespace ui;

namespace {

// The views own no text; they point at the literals of the table below, which last for the whole
// program.
struct Shortcut {
  std::string_view title, small, route;
};

constexpr Shortcut kShortcuts[] = {
    {"Usuarios", "Cuentas, roles y contraseñas", "/config/usuarios"},
    {"Empresa", "Teléfono, zona y horario", "/informacion"},
    {"Datos para facturar", "Datos del emisor para el PDF", "/facturas/datos"},
    {"Datos del celular", "Llegan por el servidor", "/archivo"},
    {"Corregir registros", "Cambiar un dato ya cargado", "/config/correcciones"},
    {"Finanzas", "Cobrado, comprado y utilidad", "/reporte"},
    {"Impuestos", "Totales del mes", "/impuestos"},
};

// "/reporte" becomes "/reporte?origen=config", while "/config/usuarios" stays as it is. The route
// must not bring a query of its own, since a "?" is added without looking for one.
std::string with_origin(std::string_view route) {
  if (route.starts_with("/config")) return std::string(route);
  return std::string(route) + "?origen=config";
}

}  // namespace

Html shortcut_button(std::string_view title, std::string_view small, std::string_view route) {
  return element("button",
                 {{"type", "button"}, {"class", "atajo"}, {"data-ruta", with_origin(route)}},
                 {element("span", {{"class", "atajo-titulo"}}, {text(title)}),
                  element("small", {}, {text(small)})});
}

Html settings_shortcuts() {
  std::vector<Html> buttons;
  for (const Shortcut& shortcut : kShortcuts)
    buttons.push_back(shortcut_button(shortcut.title, shortcut.small, shortcut.route));
  return element("nav", {{"class", "atajos"}, {"aria-label", "Otras configuraciones"}},
                 std::move(buttons));
}

}  // namespace quelvo::screens
