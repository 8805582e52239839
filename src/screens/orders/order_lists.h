#pragma once
// The two lists of /preventas: orders sent from phones waiting to be accepted, and accepted orders
// waiting to be delivered.
#include "shell/screen.h"
#include "ui/html.h"

namespace quelvo::screens::orders {

// "Para aceptar": one card per order in `enviada`, latest day first; nothing when there is none.
ui::Html orders_to_accept(shell::ScreenContext& context);

// "Aceptados, para armar": one row per order in `pendiente`, latest day first, each leading to the
// delivery registration for it; nothing when there is none.
ui::Html accepted_orders(shell::ScreenContext& context);

}  // namespace quelvo::screens::orders
