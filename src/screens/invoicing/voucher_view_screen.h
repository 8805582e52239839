#pragma once
// /facturas/<id>: one stored voucher, its PDF, its credit note and its deletion.
#include "shell/screen.h"

namespace quelvo::screens {

class VoucherViewScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
