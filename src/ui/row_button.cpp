/*
 * Builds a button that carries its event and value as data attributes, with no htmx attributes of
 * its own, and moves the caller's fragments in as content. An empty value leaves data-valor out.
 */
#include "ui/row_button.h"

namespace quelvo::ui {

Html row_button(std::vector<Html> content, std::string_view event, std::string_view value,
                std::string_view css_class) {
  const std::vector<Attr> attrs = {{"type", "button"},
                                   {"class", std::string(css_class)},
                                   {"data-evento", std::string(event)},
                                   {"data-valor", std::string(value), !value.empty()}};
  return element("button", attrs, std::move(content));
}

}  // namespace quelvo::ui
