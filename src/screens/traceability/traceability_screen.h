#pragma once
// /trazabilidad: the administrative path of one delivery: what was recorded, how the payment
// ended, the order it came from, the accounts its money went into and the customer's collections.
#include "shell/screen.h"

namespace quelvo::screens {

class TraceabilityScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
