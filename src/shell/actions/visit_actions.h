#pragma once
// Visits, calls and notes about customers, shared with every device in the document `gestiones`.
#include <boost/json/object.hpp>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Notes a contact from `clienteId`, `clienteNombre`, `tipo` (`visita`, `llamado`, `nota`), `notas`,
// `proximo` and `fecha` (today when none) by the signed-in user, newest first; the document keeps
// the 400 newest.
ActionResult guardar_gestion(AppStore& store, const boost::json::object& arguments);

}  // namespace quelvo::shell
