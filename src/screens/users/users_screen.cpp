/*
 * Joins the new account form and the account cards in one page under shared banners. The parts
 * leave their results in the window's `error` and `ok`, which the next render shows.
 */
#include "screens/users/users_screen.h"

#include "screens/users/account_cards.h"
#include "screens/users/new_account_form.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

Html UsersScreen::render(shell::ScreenContext& context) {
  return shell::page_frame(context,
                           {.title = "Usuarios",
                            .detail = "Cuentas de la empresa, guardadas en el servidor",
                            .back_event = "usuarios.volver"},
                           error_banner(context.window.value("error")) +
                               ok_banner(context.window.value("ok")) +
                               element("div", {{"class", "dos-columnas"}},
                                       {new_account_form(context), account_cards(context)}));
}

void UsersScreen::handle(std::string_view event, shell::EventContext& context) {
  // Going back leaves before the banners are touched, as no action runs.
  if (event == "usuarios.volver") {
    context.go_to = "/config";
    return;
  }
  // Every action starts with both banners cleared.
  context.window.values["error"] = "";
  context.window.values["ok"] = "";
  // The form is asked first; the cards get only the events it declines.
  if (!handle_new_account_event(event, context)) handle_account_event(event, context);
}

}  // namespace quelvo::screens
