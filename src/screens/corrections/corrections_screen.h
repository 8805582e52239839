#pragma once
// /config/correcciones: records of past days are corrected here, never where they were entered.
// Pick a record of one of five kinds, change its data, tick the confirmation and save.
#include "shell/screen.h"

namespace quelvo::screens {

class CorrectionsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
