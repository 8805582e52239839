#pragma once
// /entrega/nueva: one delivery to a customer, with what was delivered and what was paid, checked
// in three steps (`datos`, `falta`, `confirmar`) and saved through guardarEntrega. Opened with
// ?preventa=<id> it starts from that pre-sale order.
#include "shell/screen.h"

namespace quelvo::screens {

class DeliveryScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
