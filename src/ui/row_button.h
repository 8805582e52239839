#pragma once
// A button of a list row. It carries its event as data, and the page's one delegated listener
// sends it with the fields of its form, so a list of many rows has nothing to wire per row.
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::ui {

Html row_button(std::vector<Html> content, std::string_view event, std::string_view value,
                std::string_view css_class);

}  // namespace quelvo::ui
