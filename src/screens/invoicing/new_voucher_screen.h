#pragma once
// /facturas/nueva/<kind>: the form of a new voucher, its review and its save.
#include "shell/screen.h"

namespace quelvo::screens {

class NewVoucherScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
