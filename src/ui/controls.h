#pragma once
// The controls every screen is made of. Each posts its event to the program through htmx and gets
// the whole view back; captions are the accessible names, so people and tests find them by their
// words.
#include <string>
#include <string_view>

#include "ui/html.h"

namespace quelvo::ui {

// A button that sends `event` (with an optional value) when pressed.
Html event_button(std::string_view caption, std::string_view event, std::string_view value = {},
                  std::string_view css_class = "boton", std::initializer_list<Attr> extra = {});
// A button that sends `event` and reads `busy_caption`, disabled, from the press until its answer
// arrives; `running` shows it so for as long as the program says the work is under way (a run
// started from another window, say).
Html busy_event_button(std::string_view caption, std::string_view busy_caption,
                       std::string_view event, std::string_view css_class, bool running);
// A button that moves to a route without asking the program anything first.
Html route_button(std::string_view caption, std::string_view route, std::string_view css_class,
                  bool active = false);
// A form whose submit sends `event` with every field in it.
Html event_form(std::string_view event, std::initializer_list<Html> children,
                std::string_view css_class = "formulario");

struct InputOptions {
  std::string_view type = "text";
  std::string_view value{};
  std::string_view placeholder{};
  int max_length = 0;
  std::string_view input_mode{};  // numeric, decimal, tel
  std::string_view autocomplete = "off";
  bool autofocus = false;
  bool digits_only = false;       // drop every non-digit as it is typed
  std::string_view live_event{};  // re-render while typing
  std::string_view live_part{};   // the id of the one element the typing changes, if only one
  // Raised each time the program itself sets the value, so the page takes the new input rather
  // than keeping what the person had typed into the old one.
  int version = 0;
};

// A caption, the input and an optional help text below it.
Html field(std::string_view caption, std::string_view name, const InputOptions& options,
           std::string_view help = {});

Html error_banner(std::string_view message);
Html ok_banner(std::string_view message);

}  // namespace quelvo::ui
