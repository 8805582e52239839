#pragma once
// /cobros: a customer pays a difference left at the door or their current account. The entry face
// picks the customer and the amount, the confirmation face saves it for good.
#include "shell/screen.h"

namespace quelvo::screens {

class CollectionScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
