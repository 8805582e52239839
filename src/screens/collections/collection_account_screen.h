#pragma once
// /cobros/cuenta: every customer who owes money, with the deliveries still open and their due days.
#include "shell/screen.h"

namespace quelvo::screens {

class CollectionAccountScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
