#pragma once
// What a correction of a stored record must satisfy before anything is written. The record to
// correct is given as stored (null when its id is not found); `cambios` are the action's changes as
// the corrections screens send them. Each check answers the first failing rule's message, or empty
// text.
#include <boost/json/object.hpp>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// A corrected amount is split again at once, so the percentages must add up: "Los porcentajes de
// las cuentas no suman 100%.".
std::string_view check_correction_percentages(const boost::json::object& settings);

// In order: the delivery exists ("No se encontró la entrega."), the delivery check on the trimmed
// `descripcion`, `montoTotal`, `estado` and `montoCobrado`, a day, a known customer
// (`cliente_found`; "No se encontró el cliente.") and, when money was collected, percentages that
// add up.
std::string_view check_delivery_correction(const store::Row* entrega,
                                           const boost::json::object& cambios, bool cliente_found,
                                           const boost::json::object& settings);

// In order: the collection exists ("No se encontró el pago."), a day, a customer given and known,
// a whole `monto` above 0 and percentages that add up.
std::string_view check_collection_correction(const store::Row* cobro,
                                             const boost::json::object& cambios, bool cliente_found,
                                             const boost::json::object& settings);

// In order: the movement exists ("No se encontró el movimiento."), a day, a whole `monto` above 0.
std::string_view check_movement_correction(const store::Row* movimiento,
                                           const boost::json::object& cambios);

// In order: the purchase exists ("No se encontró la compra."), a day, a trimmed `detalle` ("Falta
// el detalle.") and a whole `monto` above 0.
std::string_view check_purchase_correction(const store::Row* compra,
                                           const boost::json::object& cambios);

// A position must be two finite numbers within ±90 and ±180, and not both 0, which is what a
// position service answers when it has no fix: "No se pudo leer la ubicación.".
std::string_view check_location(double latitud, double longitud);

}  // namespace quelvo::domain
