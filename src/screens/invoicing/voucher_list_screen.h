#pragma once
// /facturas (budgets and delivery notes) and /facturacion (invoices and credit notes).
#include "shell/screen.h"

namespace quelvo::screens {

class VoucherListScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// The route of a new voucher of kind `tipo`, carrying the current route's `cliente` and
// `entrega`.
std::string new_voucher_route(const shell::Route& current, std::string_view tipo);

}  // namespace quelvo::screens
