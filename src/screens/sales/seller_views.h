#pragma once
// The office's view of what a seller sees on the phone: the orders taken, the customers' debts and
// the month's commissions. They read the store and change nothing.
#include "shell/screen.h"

namespace quelvo::screens {

// /venta/pedidos: every order, latest change first.
class SellerOrdersScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// /venta/deudas: the customers who owe, largest debt first.
class SellerDebtsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// /venta/comisiones: each catalog seller's commission of the month.
class SellerCommissionsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// A link that opens the messaging service with the message written; nothing when the phone gives
// no number.
ui::Html messaging_link(std::string_view caption, std::string_view telefono,
                        std::string_view message);

}  // namespace quelvo::screens
