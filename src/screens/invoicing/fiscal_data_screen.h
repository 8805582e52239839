#pragma once
// /facturas/datos: the administrator enters the issuer's fiscal data with ARCA's certificate and
// key, and corrects the last numbers already issued.
#include "shell/screen.h"

namespace quelvo::screens {

class FiscalDataScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
