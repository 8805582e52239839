#pragma once
// `/`, and any route the program does not know: the day's and the month's figures, the money in
// the four accounts, the month's charts and rankings, and the purchases still to pay.
#include "shell/screen.h"

namespace quelvo::screens {

class DashboardScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
