#pragma once
// Picks what the page shows: the loading screen, the login screen, the refusal screen or the
// routed screen inside the desktop frame; and sends each event to the frame or the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/screen.h"

namespace quelvo::shell {

// The screens of the route table, each with the test that picks it for a path.
struct RoutedScreen {
  std::function<bool(std::string_view path)> matches;
  std::unique_ptr<Screen> screen;
};
std::vector<RoutedScreen> routed_screens();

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

// The first sync of a new device may take a while: its progress shows under the title.
ui::Html loading_screen(std::string_view progress = {});

}  // namespace quelvo::shell
