#pragma once
// Recording a later payment of a customer's debt, split at once among the four accounts.
#include <boost/json/object.hpp>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `guardarCobro`. Arguments: `clienteId`, `fecha`, `monto` (cents, a JSON number), `detalle`.
// Writes the collection and its four split rows, all or nothing. The amount is not limited to the
// debt: paying more leaves a credit. Answers `clienteId` and `cobroId`.
ActionResult guardar_cobro(AppStore& store, const boost::json::object& cobro);

}  // namespace quelvo::shell
