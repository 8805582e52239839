#pragma once
// Payments and withdrawals drawn from the accounts, each only in the way its purpose admits.
#include <boost/json/object.hpp>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `guardarMovimiento`. Arguments: `fecha`, `cuenta` (1–4, a JSON number: the text "2" is not an
// account), `tipo` (`pago` or `retiro`), `monto` (cents), `detalle`. Balances may go below 0: no
// action checks that an account holds enough. Answers `movimientoId`.
ActionResult guardar_movimiento(AppStore& store, const boost::json::object& movimiento);

}  // namespace quelvo::shell
