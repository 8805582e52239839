#pragma once
// What each event of the delivery screen does to its working values, and the save itself.
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

// The pre-sale order the route names, or null when none is named or it is not in the store.
const store::Row* routed_order(shell::ScreenContext& context);

// Sets the form's defaults and fills it from the routed order, each only once.
void prepare_delivery_form(shell::ScreenContext& context);

// Handles one event of the screen; the fields the page sent are already kept.
void handle_delivery_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
