#pragma once
// /hoy: the deliveries of one chosen day, newest change first. A delivery just saved leaves its
// notice here.
#include "shell/screen.h"

namespace quelvo::screens {

class DayDeliveriesScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
