#pragma once
// /config/usuarios: the administrator creates the accounts of the people who use the program,
// changes their role, areas and state, renews their passwords and deletes them. Every change goes
// through the store, which refuses it for anyone but the administrator.
#include "shell/screen.h"

namespace quelvo::screens {

class UsersScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
