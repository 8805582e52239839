#pragma once
// A screen renders its content from the store and its working values, and handles the events its
// forms send. Working values live in the window's session (see window_session.h); the form's
// fields of each event are given as they were typed.
#include <map>
#include <string>
#include <string_view>

#include "shell/routes.h"
#include "shell/store/app_store.h"
#include "shell/window_session.h"
#include "ui/html.h"

namespace quelvo::shell {

using Form = std::map<std::string, std::string, std::less<>>;

struct ScreenContext {
  AppStore& store;
  WindowSession& window;
  const Route& route;
};

struct EventContext : ScreenContext {
  const Form& form;
  std::string go_to{};            // a route to move to after the event
  bool replace_location = false;  // move without a new history entry
  bool to_top = false;            // the answer shows the page from its top (a new step)
  std::string focus{};            // the name of the field the person types in next, if any
  std::string field(std::string_view name) const;
};

class Screen {
 public:
  virtual ~Screen() = default;
  virtual ui::Html render(ScreenContext& context) = 0;
  virtual void handle(std::string_view /*event*/, EventContext& /*context*/) {}
};

}  // namespace quelvo::shell
