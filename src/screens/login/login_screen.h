#pragma once
// The login screen, shown without the desktop frame while nobody is signed in. Its face depends
// on the users known, whether a server is configured and how the last sync went.
#include "shell/screen.h"

namespace quelvo::screens {

class LoginScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
