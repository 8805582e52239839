/*
 * Puts the settings page together from its forms and shares out its events. The forms leave their
 * outcome in the window's "error" and "ok", which render shows as banners. A sending event first
 * empties the banners, and then each form's handler is offered the event until one takes it.
 */
#include "screens/settings/settings_screen.h"

#include "backup/data_controls.h"
#include "backup/update_notice.h"
#include "domain/settings.h"
#include "screens/settings/account_shares_form.h"
#include "screens/settings/server_form.h"
#include "screens/settings/settings_shortcuts.h"
#include "screens/settings/update_notice_form.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

// The account named here is number 1, under its stored name or, when there is no settings row, its
// default one.
Html cents_and_server_note(ScreenContext& context) {
  const store::Row* row = context.store.config();
  const boost::json::object settings = row ? row->to_object() : domain::default_settings();
  return element(
      "p", {{"class", "nota"}},
      {text("Si al distribuir un cobro sobran centavos, se asignan a " +
            domain::account_name(settings, 1) +
            ". Cambiar los porcentajes no modifica lo que ya se cobró. " +
            (context.store.nube()
                 ? "Los datos quedan en esta computadora y en el servidor de la empresa."
                 : "Los datos quedan solo en esta computadora: no hay servidor cargado."))});
}

// The installer is handed to the host only inside the desktop window; a browser tab has none.
Html installer_section(ScreenContext& context) {
  std::vector<Html> parts = {element("h2", {}, {text("Actualizar el programa")})};
  if (backup::installer_available(context.store))
    parts.push_back(event_button("Abrir el instalador nuevo", backup::kOpenInstallerEvent, {},
                                 "boton secundario"));
  parts.push_back(error_banner(context.window.value(backup::kInstallerErrorValue)));
  return element("section", {{"class", "instalador"}}, std::move(parts));
}

// The installer's success shares the screen's banner. The other forms empty it as they send, so
// while it holds a text that text is the latest.
std::string success_text(const shell::WindowSession& window) {
  const std::string installer = window.value(backup::kInstallerOkValue);
  return installer.empty() ? window.value("ok") : installer;
}

// The installer's text has to be emptied along with "ok", because success_text prefers it and
// would hide the new message. The installer's error is left alone: it has its own banner in the
// installer section.
void clear_banners(shell::WindowSession& window) {
  for (std::string_view key :
       {std::string_view("error"), std::string_view("ok"), backup::kInstallerOkValue})
    window.values[key] = "";
}

}  // namespace

Html SettingsScreen::render(ScreenContext& context) {
  std::vector<Html> parts = {settings_shortcuts(),
                             cents_and_server_note(context),
                             ok_banner(success_text(context.window)),
                             error_banner(context.window.value("error")),
                             installer_section(context),
                             account_shares_form(context)};
  if (context.store.user().rol == "desarrollador") {
    // Each insert goes to the front, so the last one inserted ends on top: the update notice, then
    // the server form, then the shortcuts.
    parts.insert(parts.begin(), server_form(context));
    parts.insert(parts.begin(), update_notice_form(context));
  }
  // A user has a single role, so nobody gets both this button and the two forms above.
  if (context.store.user().rol == "administrador")
    parts.push_back(shortcut_button(
        "Base de datos", "Clientes, pagos y cuentas. Requiere contraseña.", "/config/base"));
  return shell::page_frame(context, {.title = "Configuración", .back_event = "config.volver"},
                           join(std::move(parts)));
}

void SettingsScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "config.volver") {
    context.go_to = "/";
    return;
  }
  // The typing events are left out on purpose of this list: a message stays on the screen while
  // someone types and goes when a form is sent.
  if (event == "config.guardar" || event == "config.aviso" || event == "config.servidor")
    clear_banners(context.window);
  // The handlers run in order and the first that returns true ends the search. The last one's
  // answer is not needed, and an event none of them knows changes nothing.
  if (!handle_update_notice_event(event, context) && !handle_server_event(event, context))
    handle_account_shares_event(event, context);
}

}  // namespace quelvo::screens
