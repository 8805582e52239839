#pragma once
// /portal: a quick look at any customer: what they owe, where they are and their last deliveries.
#include "shell/screen.h"

namespace quelvo::screens {

class PortalScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
