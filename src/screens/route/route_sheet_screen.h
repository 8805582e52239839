#pragma once
// /rutas: one day's work in the warehouse and on the road: each accepted order checked line by
// line, the products to prepare added up, and the stops grouped by door. "Imprimir" prints the
// preparation list and the stops on a clean sheet for the warehouse.
#include "shell/screen.h"

namespace quelvo::screens {

class RouteSheetScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
