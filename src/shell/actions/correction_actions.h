#pragma once
// Corrections of stored records. Deliveries, collections, purchases and movements are final where
// they are entered; the administrator corrects them here, and anyone who keeps customers may
// correct a customer's data. A corrected record keeps its id; a corrected delivery or collection
// has its split rows brought to the new amount at the percentages in force now.
#include <boost/json/object.hpp>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `nombre`, `telefono`, `modalidad`, and when given `cuit`, `plazoDias`, `razonSocial`,
// `condicionIva`, `domicilio`, `referencia`, `observacion`.
ActionResult corregir_cliente(AppStore& store, std::string_view id,
                              const boost::json::object& cambios);

// `fecha`, `clienteId`, `descripcion`, `montoTotal`, `estado`, `montoCobrado` (cents).
ActionResult corregir_entrega(AppStore& store, std::string_view id,
                              const boost::json::object& cambios);

// `fecha`, `clienteId`, `monto` (cents), `detalle`.
ActionResult corregir_pago(AppStore& store, std::string_view id,
                           const boost::json::object& cambios);

// `fecha`, `monto` (cents), `detalle`.
ActionResult corregir_movimiento_base(AppStore& store, std::string_view id,
                                      const boost::json::object& cambios);

// `fecha`, `detalle`, `monto` (cents); the VAT is split again at the purchase's own rate.
ActionResult corregir_compra_base(AppStore& store, std::string_view id,
                                  const boost::json::object& cambios);

}  // namespace quelvo::shell
