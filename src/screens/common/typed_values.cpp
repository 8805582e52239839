/*
 * Holds the small steps the office forms repeat around their working values: marking the first
 * opening, keeping what was typed and closing the confirmation.
 */
#include "screens/common/typed_values.h"

#include "screens/common/office_parts.h"
#include "ui/controls.h"

namespace quelvo::screens {

bool first_opening(shell::WindowSession& window) {
  // The test also sets the mark, so the caller must act on the first true; a second call gives
  // false.
  if (window.values.contains("_abierto")) return false;
  window.values["_abierto"] = true;
  return true;
}

void keep_typed(shell::EventContext& context, std::initializer_list<const char*> fields) {
  // A field sent empty replaces the old value, while one not sent leaves it alone.
  for (const char* name : fields)
    if (context.form.contains(name)) context.window.values[name] = context.field(name);
}

ui::Html confirm_form(shell::ScreenContext& context, std::string_view event) {
  return ui::event_form(event, {ui::error_banner(context.window.value("error")), save_button()});
}

}  // namespace quelvo::screens
