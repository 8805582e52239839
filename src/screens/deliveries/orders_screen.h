#pragma once
// /pedidos: every delivery ever registered, newest first, each leading to its traceability.
#include "shell/screen.h"

namespace quelvo::screens {

class OrdersScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
