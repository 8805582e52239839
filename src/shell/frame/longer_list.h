#pragma once
// A list that grows with the years shows its first rows and "Mostrar más" under them. How many
// rows a list shows is a working value of the window, so it lasts while the person stays on the
// screen and starts again when they come back.
#include <cstddef>
#include <string_view>

#include "shell/screen.h"

namespace quelvo::shell {

inline constexpr std::size_t kRowsAtATime = 50;

// How many rows of the list the screen shows now.
std::size_t shown_rows(const ScreenContext& context, std::string_view list);
// Back to the first rows, for a list whose search changed.
void reset_rows(WindowSession& window, std::string_view list);
// "Se muestran 50 de 1.234." and "Mostrar más"; nothing when all `total` rows are shown.
ui::Html more_rows(std::string_view list, std::size_t shown, std::size_t total);

// "Mostrar más" of any list; true when handled.
bool handle_longer_list_event(std::string_view event, EventContext& context);

}  // namespace quelvo::shell
