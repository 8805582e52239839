#pragma once
// The form "Cuentas y porcentajes": the names and percentages of the four treasury accounts, the
// live sum line under them, and their saving by the administrator.
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html account_shares_form(shell::ScreenContext& context);
// `config.porcentaje` (typing) and `config.guardar`; false for others.
bool handle_account_shares_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
