#pragma once
// "Enviar al celular": the day's stop groups, one stop each, published for the drivers' phones.
#include "shell/screen.h"

namespace quelvo::screens {

// The error and success banners of the publication.
ui::Html publication_banners(const shell::WindowSession& window);
// `rutas.enviar`; false for others.
bool handle_publication_event(std::string_view event, shell::EventContext& context,
                              std::string_view day);

}  // namespace quelvo::screens
