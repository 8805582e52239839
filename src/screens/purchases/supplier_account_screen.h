#pragma once
// /compras/cuenta: the purchases still to pay, oldest first, each paid with one press.
#include "shell/screen.h"

namespace quelvo::screens {

class SupplierAccountScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// The button that pays a purchase once the person accepts that it leaves the merchandise account.
ui::Html pay_purchase_button(const store::Row& compra, std::string_view event);

}  // namespace quelvo::screens
