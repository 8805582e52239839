#pragma once
// Controls of the order form that the shared set does not have: buttons with more than a caption,
// choices, selectors, a day, a text area and forms whose every change reaches the program. Each
// control that changes what the screen shows posts its form's fields with an event, so the
// program always renders what the person sees.
#include <string>
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::screens::orders {

// The htmx attributes that post `event` (and `value`) with the enclosing form's fields; `trigger`
// is left to htmx's default when empty.
std::vector<ui::Attr> posting(std::string_view event, std::string_view value = {},
                              std::string_view trigger = {});

ui::Html content_button(std::vector<ui::Html> content, std::string_view event,
                        std::string_view value, std::string_view css_class,
                        std::vector<ui::Attr> extra = {});

// A form whose submit (Enter in a field) posts `event`; unlike event_form it never drops a
// request, because its live fields post while the person types.
ui::Html live_form(std::string_view event, std::vector<ui::Html> children,
                   std::string_view css_class = "formulario");

// A submit button that reads `busy` while its form's request runs.
ui::Html submit_button(std::string_view caption, std::string_view busy);

// One option of a group of radio choices, with its small explanation.
ui::Html choice(std::string_view caption, std::string_view small, std::string_view name,
                std::string_view value, bool checked, std::string_view event);

struct Option {
  std::string value;
  std::string text;
};
ui::Html select_field(std::string_view caption, std::string_view name,
                      const std::vector<Option>& options, std::string_view selected,
                      std::string_view event, std::string_view help = {});

ui::Html date_field(std::string_view caption, std::string_view name, std::string_view value,
                    std::string_view earliest);

ui::Html text_area_field(std::string_view caption, std::string_view name, std::string_view value,
                         std::string_view placeholder, int rows);

}  // namespace quelvo::screens::orders
