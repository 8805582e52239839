#pragma once
// Changing the names and percentages of the four treasury accounts.
#include <boost/json/object.hpp>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `guardarConfiguracion` (administrator only). Arguments: `nombres` (four texts; a blank one takes
// its position's default name) and `porcentajes` (four JSON numbers adding up to 100). Writes the
// settings row and, when a server is configured, the `pending_config` document that carries the
// change to it, both or neither. Purposes are never changed here.
ActionResult guardar_configuracion(AppStore& store, const boost::json::object& configuracion);

}  // namespace quelvo::shell
