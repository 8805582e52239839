#pragma once
// The records the corrections write: the stored record with the corrected fields in place and every
// other field as it was. The id never changes; `updated_at` and `sync_state` are the caller's, by
// the change-marker rule. The changes are those the correction checks accepted.
#include <boost/json/object.hpp>

#include "store/row.h"

namespace quelvo::domain {

// New `fecha`, `cliente_id` (`clienteId`), trimmed `descripcion`, `monto_total`, `estado` and
// `monto_cobrado`; the discount, the result, the reason and the order stay as recorded.
boost::json::object corrected_delivery(const store::Row& entrega,
                                       const boost::json::object& cambios);

// New `fecha`, `cliente_id`, `monto` and trimmed `detalle`.
boost::json::object corrected_collection(const store::Row& cobro,
                                         const boost::json::object& cambios);

// New `fecha`, `monto` and trimmed `detalle`; the account and the kind stay.
boost::json::object corrected_movement(const store::Row& movimiento,
                                       const boost::json::object& cambios);

// New `fecha`, trimmed `detalle` and `monto`, with the VAT split again on the new amount at the
// purchase's own terms: with VAT only when `con_iva` is stored exactly true, at its `miles` (21 %
// when missing or 0). The account, the paid state and the supplier stay.
boost::json::object corrected_purchase(const store::Row& compra,
                                       const boost::json::object& cambios);

}  // namespace quelvo::domain
