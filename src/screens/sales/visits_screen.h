#pragma once
// /venta/visitas: visits, calls and notes about customers, with when to get in touch again.
#include "shell/screen.h"

namespace quelvo::screens {

class VisitsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
