#pragma once
// The form "Nueva cuenta": name, kind of account, the areas of a mixed one and the password twice.
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html new_account_form(shell::ScreenContext& context);
// Its events (`usuarios.tipo`, `usuarios.area_nueva`, `usuarios.guardar`); false for others.
bool handle_new_account_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
