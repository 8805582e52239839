#pragma once
// Recording a delivery to a customer, with what was collected at the door and its treasury split.
#include <boost/json/object.hpp>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `guardarEntrega`. Arguments as the delivery form sends them: `fecha`, `clienteId` or
// `clienteNuevo` (`nombre`, `telefono`, `modalidad`, `domicilio`, `latitud`, `longitud`,
// `referencia`, `observacion`), `descripcion`, `montoTotal`, `subtotal`, `descuento`,
// `descuentoTipo`, `preventaId`, `estado`, `resultado`, `motivo`, `montoCobrado` (amounts in
// cents, as JSON numbers). Writes the new customer, the delivery, its four split rows when money
// was collected and the linked order's new state, all or nothing. Answers `clienteId` and
// `entregaId`.
ActionResult guardar_entrega(AppStore& store, const boost::json::object& entrega);

}  // namespace quelvo::shell
