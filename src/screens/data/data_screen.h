#pragma once
// /archivo: where this computer's data is shared, open to every signed-in user.
#include "shell/screen.h"

namespace quelvo::screens {

class DataScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
