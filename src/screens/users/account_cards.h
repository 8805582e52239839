#pragma once
// The section "Cuentas": one card per account, active ones first, then by name, each with its
// role selector, area toggles, state, password panel and deletion.
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html account_cards(shell::ScreenContext& context);
// The events of the cards; false for others.
bool handle_account_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
