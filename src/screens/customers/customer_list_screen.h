#pragma once
// /clientes: the customers found by name, company, CUIT, phone or street, with what each owes.
#include "shell/screen.h"

namespace quelvo::screens {

class CustomerListScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

// The route of a customer's detail, the id encoded as a URI component.
std::string customer_route(std::string_view cliente_id);

}  // namespace quelvo::screens
