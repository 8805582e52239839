#pragma once
// The correction of a customer's data on the customer's page: filled from the stored customer
// the first time the page is drawn, kept as typed while it is open or closed again, and saved
// through the store, which checks it.
#include "shell/screen.h"

namespace quelvo::screens {

// Fills the form's values from the stored customer once per visit of the page.
void fill_correction_once(shell::ScreenContext& context, const store::Row& cliente);

ui::Html correction_form(shell::ScreenContext& context);

// The form's events; true when handled.
bool handle_correction_event(std::string_view event, shell::EventContext& context,
                             std::string_view cliente_id);

}  // namespace quelvo::screens
