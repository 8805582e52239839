#pragma once
// The customer of a corrected record: the chosen one with "Cambiar cliente", or a search among all
// customers that shows the first few that match, so years of customers never fill the page.
#include <string_view>

#include "shell/screen.h"

namespace quelvo::screens {

struct CustomerChoice {
  std::string_view chosen_id;  // empty while searching
  std::string_view search;     // the typed search
  std::string_view
      prefix;  // of the events: prefix.cliente, prefix.cambiar_cliente, prefix.buscar_cliente
};

ui::Html customer_choice(shell::ScreenContext& context, const CustomerChoice& choice);

}  // namespace quelvo::screens
