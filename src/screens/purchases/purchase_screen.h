#pragma once
// /compras: a purchase of merchandise, paid now or left to pay, with or without VAT. The entry
// face takes it, the confirmation face saves it for good.
#include "shell/screen.h"

namespace quelvo::screens {

class PurchaseScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
