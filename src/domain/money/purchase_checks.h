#pragma once
// Recording and paying purchases of merchandise.
#include <boost/json/object.hpp>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// Every check of recording a purchase, in order: a day ("Falta la fecha."), a detail ("Falta el
// detalle de la compra."), a whole amount above 0, and an account whose purpose is merchandise
// ("La mercadería se debita únicamente de su cuenta.").
std::string_view check_purchase(std::string_view fecha, std::string_view detalle, double monto,
                                double cuenta, const boost::json::object& settings);

// The fields of the purchase record made from the action's arguments (`fecha`, `detalle`, `monto`,
// `cuenta`, `pagada`, `conIva`, `miles`, `neto`, `iva`, `proveedorId`, `proveedorNombre`), all but
// `id`, `updated_at` and `sync_state`. Flags are strict: unpaid only for `pagada` exactly false,
// with VAT only for `conIva` exactly true.
boost::json::object purchase_fields(const boost::json::object& arguments);

// A purchase can be paid once: "No se encontró la compra." when `compra` is null, "Esa compra ya
// está pagada." unless its `pagada` is exactly false.
std::string_view check_purchase_payment(const store::Row* compra);

}  // namespace quelvo::domain
