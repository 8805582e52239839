#pragma once
// Controls for choosing among a few known options: large choice buttons with a sub-label, and a
// drop-down list. Both tell the program at once what was chosen, with the other fields of their
// form.
#include <string>
#include <string_view>
#include <vector>

#include "ui/html.h"

namespace quelvo::ui {

struct Choice {
  std::string_view label{};
  std::string_view sub_label{};  // the smaller line under the label; none when empty
  std::string_view event{};
  std::string_view value{};
  bool chosen = false;
  std::string_view tone{};  // principal, atencion, peligro, or empty for the plain look
};

// A button marked pressed when chosen; its accessible name is the label and the sub-label.
Html choice_button(const Choice& choice);

struct SelectOption {
  std::string value;
  std::string label;
};

struct SelectOptions {
  std::string_view selected{};    // the value shown; the first option when none matches
  std::string_view live_event{};  // sent as soon as another option is chosen
  std::string_view help{};
};

// A caption, the drop-down list and an optional help text below it.
Html select_field(std::string_view caption, std::string_view name,
                  const std::vector<SelectOption>& options, const SelectOptions& how);

}  // namespace quelvo::ui
