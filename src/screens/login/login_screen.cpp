/*
 * Draws the sign-in page and answers the two forms it can carry: signing in and creating the first
 * administrator. Each render derives a face from the store and picks the title, intro and body
 * from it, so the page follows the accounts and the sync without keeping a state of its own. An
 * event passes the posted fields to a shell action, then leaves the typed name and the error text
 * in the window's values, where the next render reads them back. The codes are not copied there.
 */
#include "screens/login/login_screen.h"

#include <algorithm>

#include "access/users.h"
#include "shell/actions/user_actions.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

// Selects the title, intro and body in render. The two first-time faces share title and intro, but
// only first_time carries the form that creates an administrator.
enum class Face { waiting_for_accounts, login, linked_first_time, first_time };

struct SyncStatus {
  bool ok = false;
  std::string error;
};

// A field that is absent or of another type counts as no success and no message, so callers can
// meet ok == false with an empty error and need a text of their own for it.
SyncStatus last_sync(const shell::AppStore& store) {
  boost::json::object status = store.document_object("sync_status");
  const auto* ok = status.if_contains("ok");
  const auto* error = status.if_contains("error");
  return {ok && ok->is_bool() && ok->get_bool(),
          error && error->is_string() ? std::string(error->get_string()) : std::string()};
}

// The order of the tests decides. With a server, no active user and no successful sync, the face
// is waiting_for_accounts; once a sync succeeds, the same empty list gives linked_first_time.
// Active users without an active administrator skip the wait and also land on a first-time face.
Face face_of(const shell::AppStore& store) {
  std::vector<access::User> users = shell::usuarios(store);
  bool any_active = std::any_of(users.begin(), users.end(), [](auto& u) { return u.activo; });
  // Until a sync has succeeded, an empty list does not show that the server has no accounts.
  // Without a server the sync status is not consulted at all.
  if (store.nube() && !any_active && !last_sync(store).ok) return Face::waiting_for_accounts;
  if (access::has_active_administrator(users)) return Face::login;
  return store.nube() ? Face::linked_first_time : Face::first_time;
}

// No value is passed in, so a code has to be typed again after a failed attempt, while the name is
// filled back in by the forms.
Html code_field(std::string_view caption, std::string_view name) {
  return field(caption, name,
               {.type = "password",
                .placeholder = "4 a 8 números",
                .max_length = 8,
                .input_mode = "numeric",
                .autocomplete = "off",
                .digits_only = true});
}

// A submit button that reads `busy` while its form's request runs.
Html submit_button(std::string_view caption, std::string_view busy) {
  return element("button", {{"type", "submit"}, {"class", "boton principal"}},
                 {element("span", {{"class", "si-libre"}}, {text(caption)}),
                  element("span", {{"class", "si-ocupado"}}, {text(busy)})});
}

// The store's own flag decides whether the button reads as busy, so a search started elsewhere
// shows here too.
Html search_again_button(ScreenContext& context) {
  return busy_event_button("Buscar de nuevo", "Buscando…", "marco.actualizar", "boton secundario",
                           context.store.consultando());
}

Html note(std::string_view message) { return element("p", {{"class", "nota"}}, {text(message)}); }

Html login_form(ScreenContext& context) {
  std::vector<Html> parts = {
      event_form("ingreso.entrar",
                 {field("Usuario", "nombre",
                        {.value = context.window.value("nombre"),
                         .max_length = 40,
                         .autocomplete = "off",
                         .autofocus = true}),
                  code_field("Contraseña", "codigo"), error_banner(context.window.value("error")),
                  submit_button("Ingresar", "Ingresando…")})};
  // Joined after the form, not placed inside it, and offered only when there is a server to ask.
  if (context.store.nube()) parts.push_back(search_again_button(context));
  return join(std::move(parts));
}

// Both codes travel to shell::crear_administrador through handle; nothing compares them here.
Html first_administrator_form(ScreenContext& context) {
  return event_form(
      "ingreso.crear",
      {field("Nombre del administrador", "nombre",
             {.value = context.window.value("nombre"), .max_length = 40, .autofocus = true}),
       code_field("Contraseña", "codigo"), code_field("Repetir contraseña", "confirma"),
       error_banner(context.window.value("error")),
       submit_button("Crear administrador", "Guardando…")});
}

Html waiting_body(ScreenContext& context) {
  std::string message;
  // A search in progress takes precedence, so the error of the previous sync is not shown beside
  // it.
  if (context.store.consultando()) {
    message = "Buscando las cuentas en el servidor…";
  } else {
    std::string error = last_sync(context.store).error;
    // The advice is appended to either text, which is why it starts with a space.
    message = (error.empty() ? "Todavía no se pudieron traer las cuentas del servidor." : error) +
              " Revise la conexión a internet y vuelva a buscar.";
  }
  return note(message) + search_again_button(context);
}

Html linked_first_time_body(ScreenContext& context) {
  Html body = note(context.store.consultando()
                       ? "Buscando las cuentas en el servidor…"
                       : "Este aparato está enlazado al servidor. Las cuentas se crean en una sola "
                         "computadora y les llegan a los demás. Si no aparecen, revise internet y "
                         "busque de nuevo.");
  SyncStatus status = last_sync(context.store);
  // An error is shown only while the last sync counts as failed; a text stored next to ok == true
  // stays hidden.
  if (!status.ok && !status.error.empty()) body += note(status.error);
  return body + search_again_button(context);
}

// The company's phone, area and hours joined by " · ", or nothing when none is set.
Html company_contact(ScreenContext& context) {
  boost::json::object info = context.store.document_object("info_empresa");
  std::string line;
  for (const char* key : {"telefono", "zona", "horario"}) {
    const auto* value = info.if_contains(key);
    // Skipping unset parts before the separator is added keeps it strictly between texts: a phone
    // and hours without an area give "phone · hours".
    if (!value || !value->is_string() || value->get_string().empty()) continue;
    if (!line.empty()) line += " · ";
    line += std::string(value->get_string());
  }
  if (line.empty()) return {};
  return element("p", {{"class", "contacto"}}, {text(line)});
}

}  // namespace

Html LoginScreen::render(ScreenContext& context) {
  Face face = face_of(context.store);
  bool first = face == Face::linked_first_time || face == Face::first_time;
  std::string_view title = first ? "Primera vez" : "Ingreso";
  std::string_view intro = face == Face::waiting_for_accounts
                               ? "Hace falta internet la primera vez."
                           : first ? "Cree la cuenta de administrador."
                                   : "Escriba el usuario y la contraseña.";
  Html body;
  switch (face) {
    case Face::waiting_for_accounts:
      body = waiting_body(context);
      break;
    case Face::login:
      body = login_form(context);
      break;
    case Face::linked_first_time:
      body = linked_first_time_body(context);
      break;
    case Face::first_time:
      body = first_administrator_form(context);
      break;
  }
  return element(
      "main", {{"class", "ingreso"}},
      {element(
           "div", {{"class", "presentacion"}},
           {element("p", {{"class", "kicker"}}, {text("Quelvo")}), element("h1", {}, {text(title)}),
            element("p", {{"class", "intro"}}, {text(intro)}), company_contact(context)}),
       element("section", {{"class", "panel"}}, {body})});
}

void LoginScreen::handle(std::string_view event, shell::EventContext& context) {
  shell::ActionResult result;
  if (event == "ingreso.entrar") {
    result = shell::login(context.store, context.field("nombre"), context.field("codigo"));
  } else if (event == "ingreso.crear") {
    result = shell::crear_administrador(context.store, context.field("nombre"),
                                        context.field("codigo"), context.field("confirma"));
  } else {
    // An event of another name leaves before the window is touched, so the typed name and the
    // current error survive it.
    return;
  }
  // Stored on both outcomes: after a refusal the form comes back with the name and the reason, and
  // a success overwrites any earlier error with an empty text.
  context.window.values["nombre"] = context.field("nombre");
  context.window.values["error"] = result.ok ? "" : result.error;
  // Whoever signs in here asks for the database password again, even if this window had it from
  // before a sign-out made in another window.
  if (result.ok) context.window.base_ok = false;
}

}  // namespace quelvo::screens
