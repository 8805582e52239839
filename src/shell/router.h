#pragma once
// Picks what the page shows: the loading screen, the login screen, the refusal screen or the
// routed screen inside the desktop frame; and sends each event to the frame or the screen.
#include <memory>
#include <string>

#include "shell/screen.h"

namespace quelvo::shell {

class Router {
 public:
  Router();
  ~Router();
  ui::Html render(ScreenContext& context);
  void handle(std::string_view event, EventContext& context);

 private:
  Screen& screen_for(ScreenContext& context);
  struct Screens;
  std::unique_ptr<Screens> screens_;
};

ui::Html loading_screen();

}  // namespace quelvo::shell
