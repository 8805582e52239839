/*
 * Draws a card for each account and carries out the events its controls send. Each read starts
 * from the store's current users: drawing sorts them, while the event handler looks up the
 * affected account by id and passes the change to the user actions. The window keeps what lies
 * between events: `panel` is the id of the account whose password panel is open, and `clave_ronda`
 * is the round used in that panel's field names. Results go to the window's `ok` or `error` for
 * the page to show.
 */
#include "screens/users/account_cards.h"

#include <algorithm>

#include "access/mixed_areas.h"
#include "access/roles.h"
#include "domain/spanish_order.h"
#include "screens/common/code_field.h"
#include "screens/common/form_controls.h"
#include "screens/common/typed_fields.h"
#include "screens/users/area_list.h"
#include "shell/actions/user_actions.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using access::User;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// The panel and `save_code` must both build field names with this key and the same round, or the
// typed passwords would be looked for under other names.
constexpr std::string_view kPanelRound = "clave_ronda";

// Accounts that differ in state are decided by it alone; names are compared only between two of
// the same state. Equal names keep the store's order.
std::vector<User> in_list_order(std::vector<User> users) {
  std::stable_sort(users.begin(), users.end(), [](const User& a, const User& b) {
    if (a.activo != b.activo) return a.activo;
    return domain::spanish_before(a.nombre, b.nombre);
  });
  return users;
}

// Joins the role with only the remarks that apply: an inactive account without a password reads as
// its role label plus " · De baja · Falta la contraseña".
std::string small_line(const User& user) {
  std::string line(access::role_label(user.rol));
  if (user.rol == "mixto" && !user.areas.empty()) {
    std::string labels;
    // Walks the full list of areas and not the account's own, so labels come in the same order on
    // each card, whatever order the areas were toggled in.
    for (const access::Area& area : access::areas())
      if (has_area(user.areas, area.id))
        labels += (labels.empty() ? "" : ", ") + std::string(area.label);
    line += " · " + labels;
  }
  if (!user.activo) line += " · De baja";
  if (user.hash.empty()) line += " · Falta la contraseña";
  return line;
}

Html hidden(std::string_view name, std::string_view value) {
  return element("input",
                 {{"type", "hidden"}, {"name", std::string(name)}, {"value", std::string(value)}});
}

// The select's name includes the account id, and the hidden `cuenta` tells `change_role` which
// name to read. Account "7" sends `cuenta` as "7" and its new role as "rango-7".
Html role_selector(const User& user) {
  std::vector<SelectOption> options;
  for (const access::Role& role : access::role_choices(user.rol))
    options.push_back({std::string(role.id), std::string(role.label)});
  return element("form", {{"class", "en-tarjeta"}},
                 {hidden("cuenta", user.id),
                  select_field("Rango", "rango-" + user.id, options,
                               {.selected = user.rol, .live_event = "usuarios.rango"})});
}

// Each button carries both ids in one value, such as "7|ventas". `toggle_area` cuts at the first
// bar, so an account id must not contain one.
Html area_toggles(const User& user) {
  std::vector<Html> toggles;
  for (const access::Area& area : access::areas())
    toggles.push_back(choice_button({.label = area.label,
                                     .event = "usuarios.area",
                                     .value = user.id + "|" + std::string(area.id),
                                     .chosen = has_area(user.areas, area.id)}));
  return element("div", {{"class", "elecciones"}, {"role", "group"}, {"aria-label", "Áreas"}},
                 std::move(toggles));
}

// A developer account gets only the password button; the state and deletion buttons are left out,
// in line with the note on its card.
Html card_buttons(const User& user) {
  const bool developer = user.rol == "desarrollador";
  std::vector<Html> buttons;
  if (!developer)
    buttons.push_back(event_button(user.activo ? "Dar de baja" : "Activar", "usuarios.estado",
                                   user.id, "boton secundario"));
  buttons.push_back(
      event_button("Cambiar contraseña", "usuarios.panel", user.id, "boton secundario"));
  if (!developer)
    buttons.push_back(event_button(
        "Eliminar", "usuarios.eliminar", user.id, "boton peligro",
        {{"hx-confirm", "¿Eliminar la cuenta de " + user.nombre + "? No va a poder entrar."}}));
  return element("div", {{"class", "fila-acciones"}}, std::move(buttons));
}

// The form carries no account id: `save_code` takes it from the window's `panel`, the same value
// that decided which card shows this form.
Html password_panel(const shell::WindowSession& window) {
  return event_form(
      "usuarios.guardar_clave",
      {code_field("Contraseña nueva", in_round(window, kPanelRound, "codigo"), {}, "new-password"),
       code_field("Repetir contraseña", in_round(window, kPanelRound, "confirma"), {},
                  "new-password"),
       busy_submit("Guardar contraseña", "Guardando…")});
}

Html account_card(ScreenContext& context, const User& user) {
  std::vector<Html> parts = {element(
      "div", {{"class", "tarjeta-cabeza"}},
      {element("div", {{"class", "fila-texto"}},
               {element("h3", {}, {text(user.nombre)}),
                element("small", {}, {text(small_line(user))})}),
       element("span", {{"class", user.activo ? "pildora tono-bien" : "pildora tono-neutro"}},
               {text(user.activo ? "Activo" : "Inactivo")})})};
  if (user.rol == "desarrollador")
    parts.push_back(element("p", {{"class", "nota"}},
                            {text("Esta cuenta avisa las actualizaciones. No se cambia ni se "
                                  "elimina. La contraseña sí se puede renovar.")}));
  else
    parts.push_back(role_selector(user));
  if (user.rol == "mixto") parts.push_back(area_toggles(user));
  parts.push_back(card_buttons(user));
  if (context.window.value("panel") == user.id) parts.push_back(password_panel(context.window));
  return element("article", {{"class", "tarjeta"}, {"aria-label", user.nombre}}, std::move(parts));
}

// Fills one banner and leaves the other alone, so it relies on both being cleared before the
// event. Role and area changes pass an empty text: the redrawn card already shows their effect.
void show(EventContext& context, const shell::ActionResult& result, std::string success) {
  context.window.values[result.ok ? "ok" : "error"] = result.ok ? std::move(success) : result.error;
}

// The pointer leads into `users` and is valid only while that list lives. It is null for an id not
// in the list, which callers check.
const User* account(const std::vector<User>& users, std::string_view id) {
  return access::find_user(users, id);
}

void change_role(EventContext& context, const std::vector<User>& users) {
  const std::string id = context.field("cuenta");
  const User* user = account(users, id);
  access::UserChange change{.rol = context.field("rango-" + id)};
  // A mixed account must have areas; one that becomes mixed starts with those its role covered.
  if (user) {
    // The areas travel with any role change, not just one to mixed. An account without areas that
    // turns from "ventas" to "mixto" gets the areas computed from "ventas"; one that already has
    // areas keeps them.
    change.areas = *change.rol == "mixto" && user->areas.empty()
                       ? access::areas_on_becoming_mixed(user->rol)
                       : user->areas;
  }
  show(context, shell::cambiar_usuario(context.store, id, change), {});
}

void toggle_area(EventContext& context, const std::vector<User>& users) {
  const std::string value = context.field("_valor");
  const std::size_t bar = value.find('|');
  // A value without a bar names no area and is ignored. For "7|ventas" the bar is at 1, giving
  // account "7" and area "ventas".
  if (bar == std::string::npos) return;
  const std::string id = value.substr(0, bar);
  const User* user = account(users, id);
  std::vector<std::string> areas = user ? user->areas : std::vector<std::string>{};
  show(context,
       shell::cambiar_usuario(context.store, id, {.areas = toggled(areas, value.substr(bar + 1))}),
       {});
}

// The new state is the opposite of the one just read from the store. An unknown account asks for
// activation, and the action's result decides which message appears.
void toggle_state(EventContext& context, const std::vector<User>& users) {
  const std::string id = context.field("_valor");
  const User* user = account(users, id);
  const bool activo = user ? !user->activo : true;
  const std::string nombre = user ? user->nombre : "";
  show(context, shell::cambiar_usuario(context.store, id, {.activo = activo}),
       activo ? nombre + " volvió a estar activo." : nombre + " quedó de baja y no puede entrar.");
}

void remove(EventContext& context, const std::vector<User>& users) {
  const std::string id = context.field("_valor");
  const User* user = account(users, id);
  // The name is taken from the list read before the deletion, since the message needs it
  // afterwards.
  const std::string nombre = user ? user->nombre : "";
  show(context, shell::cambiar_usuario(context.store, id, {.eliminar = true}),
       "Se eliminó la cuenta de " + nombre + ".");
}

// Pressing the button of the open panel closes it; pressing another account's moves it there. The
// round advances in both cases, so a half-typed password does not follow to another account.
void toggle_panel(EventContext& context) {
  auto& values = context.window.values;
  const std::string id = context.field("_valor");
  values["panel"] = context.window.value("panel") == id ? "" : id;
  next_round(context.window, kPanelRound);
}

void save_code(EventContext& context) {
  auto& values = context.window.values;
  shell::ActionResult result = shell::cambiar_codigo_usuario(
      context.store, context.window.value("panel"),
      context.field(in_round(context.window, kPanelRound, "codigo")),
      context.field(in_round(context.window, kPanelRound, "confirma")));
  show(context, result, "Contraseña actualizada. La anterior ya no sirve.");
  // After a failure the panel and its round stay, so the user can correct the entry in place. Only
  // success closes the panel and moves on to new field names.
  if (!result.ok) return;
  values["panel"] = "";
  next_round(context.window, kPanelRound);
}

}  // namespace

Html account_cards(ScreenContext& context) {
  std::vector<Html> parts = {
      element("h2", {}, {text("Cuentas")}),
      element(
          "p", {{"class", "ayuda"}},
          {text("El administrador crea y elimina las cuentas. Quedan en el servidor, con su rol "
                "y su contraseña. Ventas, compras y la cuenta mixta entran en la computadora. "
                "Por ahora el celular solo abre al repartidor. La cuenta de desarrollador avisa "
                "las actualizaciones y es la única que cambia el servidor para todos.")})};
  std::vector<User> users = in_list_order(shell::usuarios(context.store));
  if (users.empty())
    parts.push_back(element("p", {{"class", "vacio"}}, {text("Todavía no hay otras cuentas.")}));
  for (const User& user : users) parts.push_back(account_card(context, user));
  return element("section", {{"class", "cuentas-usuarios"}}, std::move(parts));
}

// True means the event belonged to the cards, not that the action succeeded; a refusal is reported
// through `error`. The users are read once, before the action, so the functions see the account as
// it was.
bool handle_account_event(std::string_view event, EventContext& context) {
  const std::vector<User> users = shell::usuarios(context.store);
  if (event == "usuarios.rango")
    change_role(context, users);
  else if (event == "usuarios.area")
    toggle_area(context, users);
  else if (event == "usuarios.estado")
    toggle_state(context, users);
  else if (event == "usuarios.eliminar")
    remove(context, users);
  else if (event == "usuarios.panel")
    toggle_panel(context);
  else if (event == "usuarios.guardar_clave")
    save_code(context);
  else
    return false;
  return true;
}

}  // namespace quelvo::screens
