#pragma once
// /vendedores, /precios and /proveedores: one list editor, configured by the route, that adds,
// changes and removes the entries of one catalog list and saves the whole list each time.
#include "shell/screen.h"

namespace quelvo::screens {

class CatalogListScreen : public shell::Screen {
 public:
  ui::Html render(shell::ScreenContext& context) override;
  void handle(std::string_view event, shell::EventContext& context) override;
};

}  // namespace quelvo::screens
