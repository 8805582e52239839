#pragma once
// The desktop frame: the menu on the left (brand, module search, the groups the user may open,
// "Cerrar sesión") and the routed screen on the right, with the module search dialog over it.
#include "shell/screen.h"

namespace quelvo::shell {

ui::Html desktop_frame(ScreenContext& context, ui::Html screen);

// Shell events of the menu and the module search; true when handled.
bool handle_desktop_frame_event(std::string_view event, EventContext& context);

// The entries whose title, text and group, in comparison form, contain the typed text.
std::vector<const MenuEntry*> search_modules(std::string_view typed);

}  // namespace quelvo::shell
