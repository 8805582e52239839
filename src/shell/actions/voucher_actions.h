#pragma once
// Vouchers: saving one (with ARCA's CAE in production), deleting one, and the administrator's
// numbering.
#include <boost/json/object.hpp>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// `tipo`, `fecha`, `razonSocial`, `cuit`, `condicion`, `clienteId`, `entregaId`, `facturaId`,
// `lineas` (`detalle`, `cantidad`, `precioCentavos`, `miles`), `subtotal`, `descuento`,
// `descuentoTipo`. Answers `id` and `comprobante`.
ActionResult guardar_comprobante(AppStore& store, const boost::json::object& arguments);
ActionResult borrar_comprobante(AppStore& store, std::string_view id);
// `A`, `B`, `NCA`, `NCB` as numbers; answers `numeracion`.
ActionResult guardar_numeracion(AppStore& store, const boost::json::object& values);

}  // namespace quelvo::shell
