#pragma once
// /config: the names and percentages of the four treasury accounts, shortcuts to the other settings
// screens, and the way to the protected database screen.
#include "shell/screen.h"

namespace quelvo::screens {

class SettingsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
