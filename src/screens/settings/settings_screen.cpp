#include "screens/settings/settings_screen.h"

#include "domain/settings.h"
#include "screens/settings/account_shares_form.h"
#include "screens/settings/server_form.h"
#include "screens/settings/settings_shortcuts.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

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

}  // namespace

Html SettingsScreen::render(ScreenContext& context) {
  std::vector<Html> parts = {
      settings_shortcuts(), cents_and_server_note(context), ok_banner(context.window.value("ok")),
      error_banner(context.window.value("error")), account_shares_form(context)};
  if (context.store.user().rol == "desarrollador")
    parts.insert(parts.begin(), server_form(context));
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
  if (event == "config.guardar") {
    context.window.values["error"] = "";
    context.window.values["ok"] = "";
  }
  if (!handle_server_event(event, context)) handle_account_shares_event(event, context);
}

}  // namespace quelvo::screens
