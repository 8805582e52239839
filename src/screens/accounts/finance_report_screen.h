#pragma once
// /reporte ("Finanzas"): what came in, was bought and was spent in a period, and how the money
// collected was split by what each account is for.
#include "shell/screen.h"

namespace quelvo::screens {

class FinanceReportScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
