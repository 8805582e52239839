#pragma once
// "Avisar una actualización", for the developer account only: announces a new version to every
// linked device.
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html update_notice_form(shell::ScreenContext& context);
// `config.aviso_escribir` (typing) and `config.aviso`; false for others.
bool handle_update_notice_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
