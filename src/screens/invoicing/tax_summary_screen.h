#pragma once
// /impuestos: the VAT of the invoices and credit notes of a period and of the paid purchases.
#include "shell/screen.h"

namespace quelvo::screens {

class TaxSummaryScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
