/*
 * Builds a submit button and a form out of the general ui pieces. The button carries both captions
 * at once, under the classes "si-libre" and "si-ocupado", and nothing here switches between them.
 */
#include "screens/common/form_controls.h"

#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;

Html busy_submit(std::string_view caption, std::string_view busy, bool disabled,
                 std::string_view css_class) {
  return element(
      "button", {{"type", "submit"}, {"class", std::string(css_class)}, {"disabled", "", disabled}},
      {element("span", {{"class", "si-libre"}}, {text(caption)}),
       element("span", {{"class", "si-ocupado"}}, {text(busy)})});
}

Html form_of(std::string_view event, std::vector<Html> parts, std::string_view css_class) {
  return event_form(event, {join(std::move(parts))}, css_class);
}

}  // namespace quelvo::screens
