#pragma once
// "Cambiar el servidor", for the developer account only: the new hosted backend for every device.
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html server_form(shell::ScreenContext& context);
// `config.servidor_escribir` (typing) and `config.servidor`; false for others.
bool handle_server_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
