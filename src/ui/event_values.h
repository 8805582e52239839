#pragma once
// The values a control sends with its request: the event's name and, when given, one value. They
// travel as htmx's hx-vals JSON.
#include <string>
#include <string_view>

namespace quelvo::ui {

std::string event_values(std::string_view event, std::string_view value);

}  // namespace quelvo::ui
