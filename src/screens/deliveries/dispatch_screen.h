#pragma once
// /despachos: what leaves today, each delivery with the address to go to.
#include "shell/screen.h"

namespace quelvo::screens {

class DispatchScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
