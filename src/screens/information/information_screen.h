#pragma once
// /informacion: how Quelvo is used, the company's contact data, and for the administrator the
// form that changes them.
#include "shell/screen.h"

namespace quelvo::screens {

class InformationScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
