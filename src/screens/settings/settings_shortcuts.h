#pragma once
// Buttons with a title and a small line that open another screen. Screens outside the settings
// are opened with `?origen=config`, so that their "Volver" comes back here.
#include <string_view>

#include "ui/html.h"

namespace quelvo::screens {

ui::Html shortcut_button(std::string_view title, std::string_view small, std::string_view route);
ui::Html settings_shortcuts();

}  // namespace quelvo::screens
