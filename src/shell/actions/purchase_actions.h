#pragma once
// Purchases of merchandise, drawn from the merchandise account once they are paid.
#include <boost/json/object.hpp>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `guardarCompra`. Arguments: `fecha`, `detalle`, `monto` (cents), `cuenta` (1–4, a JSON number),
// `pagada` (default true), `proveedorId`, `proveedorNombre`, `conIva` (default false), `miles`,
// `neto`, `iva` (cents). Only the merchandise account pays purchases. Answers `compraId`.
ActionResult guardar_compra(AppStore& store, const boost::json::object& compra);

// `pagarCompra`: an unpaid purchase becomes paid, keeping its date; from then on its amount counts
// against the account. No save lock: paying twice is refused by the purchase's own state.
ActionResult pagar_compra(AppStore& store, std::string_view compra_id);

}  // namespace quelvo::shell
