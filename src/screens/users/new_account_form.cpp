/*
 * Draws the form for a new account and handles its events. Picking a role or an area redraws the
 * form, so the name, role and areas are kept in the window as `nuevo_nombre`, `nuevo_rol` and
 * `nuevo_areas`; the passwords are read only from the form being saved. A successful save erases
 * those three values and starts a new round of field names.
 */
#include "screens/users/new_account_form.h"

#include "access/roles.h"
#include "screens/common/code_field.h"
#include "screens/common/form_controls.h"
#include "screens/common/typed_fields.h"
#include "screens/users/area_list.h"
#include "shell/actions/user_actions.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

constexpr std::string_view kRound = "cuenta_ronda";

std::string chosen_role(const shell::WindowSession& window) {
  std::string role = window.value("nuevo_rol");
  return role.empty() ? "ventas" : role;
}

// Absent and empty differ: with nothing stored the form starts with "ventas", while a stored empty
// array means the user removed all areas and stays empty.
std::vector<std::string> chosen_areas(const shell::WindowSession& window) {
  const boost::json::value* stored = window.values.if_contains("nuevo_areas");
  return stored ? area_ids(stored) : std::vector<std::string>{"ventas"};
}

Html group(std::string_view legend, std::vector<Html> choices) {
  return element("fieldset", {{"class", "grupo-elecciones"}},
                 {element("legend", {}, {text(legend)}),
                  element("div", {{"class", "elecciones"}}, std::move(choices))});
}

Html role_group(const std::string& role) {
  std::vector<Html> choices;
  for (const access::Role& offered : access::offered_roles())
    choices.push_back(choice_button({.label = offered.label,
                                     .sub_label = offered.description,
                                     .event = "usuarios.tipo",
                                     .value = offered.id,
                                     .chosen = offered.id == role}));
  return group("Tipo de cuenta", std::move(choices));
}

Html area_group(const std::vector<std::string>& chosen) {
  std::vector<Html> choices;
  for (const access::Area& area : access::areas())
    choices.push_back(choice_button({.label = area.label,
                                     .sub_label = area.description,
                                     .event = "usuarios.area_nueva",
                                     .value = area.id,
                                     .chosen = has_area(chosen, area.id)}));
  return group("Áreas", std::move(choices));
}

// Runs before each event of the form so the redraw does not lose the name. The check matters: a
// form sent without the field must not replace the kept name with a blank.
void keep_typed(EventContext& context) {
  const std::string name = in_round(context.window, kRound, "nombre");
  if (context.form.contains(name)) context.window.values["nuevo_nombre"] = context.field(name);
}

void save(EventContext& context) {
  auto& values = context.window.values;
  access::UserData data{.nombre = context.window.value("nuevo_nombre"),
                        .rol = chosen_role(context.window),
                        .codigo = context.field(in_round(context.window, kRound, "codigo")),
                        .confirma = context.field(in_round(context.window, kRound, "confirma")),
                        .areas = chosen_areas(context.window)};
  // The areas are sent for any role, even when their group was not on screen.
  shell::ActionResult result = shell::guardar_usuario(context.store, data);
  // On failure the window's values and the round stay as they were, so the form comes back with
  // the name and choices already made.
  if (!result.ok) {
    values["error"] = result.error;
    return;
  }
  values["ok"] = "Cuenta guardada. Entra con su nombre y su contraseña.";
  // Erased and not blanked: a blank `nuevo_areas` would count as stored and give no areas, instead
  // of going back to "ventas".
  for (const char* cleared : {"nuevo_nombre", "nuevo_rol", "nuevo_areas"}) values.erase(cleared);
  next_round(context.window, kRound);
}

}  // namespace

Html new_account_form(ScreenContext& context) {
  const shell::WindowSession& window = context.window;
  const std::string role = chosen_role(window);
  std::vector<Html> parts = {
      element("h2", {}, {text("Nueva cuenta")}),
      field("Nombre", in_round(window, kRound, "nombre"),
            {.value = window.value("nuevo_nombre"), .max_length = 40},
            "Así aparece en el ingreso. La contraseña no se vuelve a mostrar."),
      role_group(role)};
  // The areas appear only for a mixed account, but those picked stay in the window if the role
  // changes and changes back.
  if (role == "mixto") parts.push_back(area_group(chosen_areas(window)));
  parts.push_back(
      code_field("Contraseña", in_round(window, kRound, "codigo"), "De 4 a 8 números."));
  parts.push_back(code_field("Repetir contraseña", in_round(window, kRound, "confirma")));
  parts.push_back(busy_submit("Guardar cuenta", "Guardando…"));
  return form_of("usuarios.guardar", std::move(parts), "formulario tarjeta");
}

bool handle_new_account_event(std::string_view event, EventContext& context) {
  auto& values = context.window.values;
  if (event == "usuarios.tipo") {
    keep_typed(context);
    values["nuevo_rol"] = context.field("_valor");
  } else if (event == "usuarios.area_nueva") {
    keep_typed(context);
    // Starts from the defaults when nothing is stored: a first press on "ventas" removes it and
    // stores an empty array.
    values["nuevo_areas"] =
        area_value(toggled(chosen_areas(context.window), context.field("_valor")));
  } else if (event == "usuarios.guardar") {
    keep_typed(context);
    save(context);
  } else {
    return false;
  }
  return true;
}

}  // namespace quelvo::screens
