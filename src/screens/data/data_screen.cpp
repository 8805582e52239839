/*
 * Shows whether this computer shares its data through a server, and leads back to the page the
 * user came from.
 */
#include "screens/data/data_screen.h"

#include "shell/frame/page_frame.h"

namespace quelvo::screens {

using namespace ui;

Html DataScreen::render(shell::ScreenContext& context) {
  // One flag picks both the detail and the paragraph, so they agree.
  bool server = context.store.nube();
  shell::PageFrame frame;
  frame.title = "Datos";
  frame.detail = server ? "Por el servidor" : "Sin servidor";
  frame.back_event = "archivo.volver";
  return shell::page_frame(
      context, frame,
      element("article", {{"class", "tarjeta"}},
              {element("p", {},
                       {text(server ? "La computadora y los celulares usan el mismo servidor."
                                    : "Sin servidor no se comparten los datos.")})}));
}

void DataScreen::handle(std::string_view event, shell::EventContext& context) {
  // Only `origen=config` in the route returns to the settings; a missing or different value goes
  // to the dashboard.
  if (event == "archivo.volver")
    context.go_to = context.route.query_value("origen") == "config" ? "/config" : "/";
}

}  // namespace quelvo::screens
