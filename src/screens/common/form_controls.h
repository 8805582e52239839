#pragma once
// Form pieces the administration screens share: a submit button that reads differently while its
// form's request runs, and a form over a list of parts built in a loop.
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::screens {

// Reads `busy` while its form's request runs; `disabled` keeps it from being pressed at all.
ui::Html busy_submit(std::string_view caption, std::string_view busy, bool disabled = false,
                     std::string_view css_class = "boton principal");

// ui::event_form over parts gathered in a vector.
ui::Html form_of(std::string_view event, std::vector<ui::Html> parts,
                 std::string_view css_class = "formulario");

}  // namespace quelvo::screens
