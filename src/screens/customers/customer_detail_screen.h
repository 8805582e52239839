#pragma once
// /clientes/<id>: one customer's debt, location, deliveries and collections, shortcuts to a
// budget and a collection, and the correction of the customer's data.
#include "shell/screen.h"

namespace quelvo::screens {

class CustomerDetailScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
