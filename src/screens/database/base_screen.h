#pragma once
// /config/base: behind the database password, the customers, payments and the four accounts with
// their purchases and movements, each row edited in place or deleted for good. The unlock belongs
// to the window and ends with any sign-out.
#include "shell/screen.h"

namespace quelvo::screens {

class BaseScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
