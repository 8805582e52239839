#pragma once
// What the buttons and fields of /preventas do. Every event first takes in the fields its form
// posted, then acts on the working values or calls the store.
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens::orders {

void handle_order_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens::orders
