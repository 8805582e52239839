#pragma once
// /preventas: the office accepts or cancels the orders sent from phones, takes new orders with the
// same three steps the sellers use, and sees the accepted orders waiting to be delivered.
#include "shell/screen.h"

namespace quelvo::screens {

class OrderTakingScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
