#pragma once
// Pre-sale orders: taking one at the computer (accepted at once), accepting one sent from a phone,
// cancelling one, and marking its preparation in the warehouse.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Takes an order from `fecha`, `clienteId` or `clienteNuevo` (`nombre`, `telefono`, `modalidad`,
// `domicilio`, `latitud`, `longitud`, `observacion`, `localidad`, `cuit`), `lineas` (`detalle`,
// `cantidad`, `precioCentavos`, `productoId`), `subtotal`, `descuento`, `descuentoTipo`,
// `descuentoValor`, `total` (cents, discount already applied), `observaciones`, `comprobante`,
// `vendedorId` and `vendedorNombre`. The seller's commission is frozen into the order. Ok with
// `id`, `clienteId` and `estado` (`pendiente`).
ActionResult guardar_preventa(AppStore& store, const boost::json::object& arguments);

// An order sent from a phone (`enviada`) becomes accepted (`pendiente`).
ActionResult aceptar_preventa(AppStore& store, std::string_view id);

// Any order not yet out for delivery becomes `cancelada`.
ActionResult cancelar_preventa(AppStore& store, std::string_view id);

// One mark per line, in line order (`preparado`, `faltante`); the order becomes `controlado` when
// `controlado`, otherwise `preparado`.
ActionResult marcar_preparacion(AppStore& store, std::string_view id,
                                const boost::json::array& marcas, bool controlado);

}  // namespace quelvo::shell
