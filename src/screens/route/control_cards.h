#pragma once
// "Control por cliente": one card per accepted order of the day, each line marked prepared or given
// a shortage note in the warehouse. The marks start from the stored lines and follow the person's
// changes, per order and line, until the screen is left.
#include "screens/route/route_day.h"
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html control_block(shell::ScreenContext& context, const RouteDay& day);
// `rutas.linea`, `rutas.faltante`, `rutas.preparado` and `rutas.controlado`; false for others.
bool handle_control_event(std::string_view event, shell::EventContext& context);

}  // namespace quelvo::screens
