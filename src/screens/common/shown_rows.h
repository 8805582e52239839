#pragma once
// Lists that grow with the years show their first rows, the line "Se muestran 50 de 1.234." and a
// "Mostrar más" that extends them by 50, so no page carries years of rows; counts and totals are
// still of the whole list. The count lasts while the person stays on the screen.
#include <cstddef>
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

inline constexpr std::size_t kFirstRows = 50;

// How many rows of the list the window shows now.
std::size_t shown_rows(const shell::ScreenContext& context, std::string_view list);

// Back to the first rows, as when the search that picks the list changes.
void reset_rows(shell::ScreenContext& context, std::string_view list);

// Under a list with more rows than it shows: how many are shown of how many, and "Mostrar más".
// Nothing when every row is shown.
ui::Html more_rows(std::string_view list, std::size_t shown, std::size_t total);

// The press of "Mostrar más" (event `lista.mas`): true when handled.
bool handle_more_rows(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
