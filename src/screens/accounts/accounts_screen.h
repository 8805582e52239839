#pragma once
// /cuentas ("Contabilidad") and /tesoreria ("Tesorería"): the four accounts with their balances,
// and the payments and withdrawals drawn from them, each as its account's purpose admits.
#include "shell/screen.h"

namespace quelvo::screens {

class AccountsScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
