#pragma once
// The records the money actions write, built from the action's arguments: texts trimmed and cut to
// their limits, defaults filled in. The caller gives the new identifier and the time stamp.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string_view>

namespace quelvo::domain {

// The customer created from a delivery's `clienteNuevo` (`nombre`, `telefono`, `modalidad`,
// `domicilio`, `latitud`, `longitud`, `referencia`, `observacion`): the mode as given, the
// location as numbers when they read as finite numbers and null otherwise.
boost::json::object delivery_customer(const boost::json::object& nuevo, std::string_view id,
                                      std::string_view now);

// The customer created from an order's `clienteNuevo`: on account only when so given, no
// reference, a shorter remark, and the town and taxpayer number as typed.
boost::json::object order_customer(const boost::json::object& nuevo, std::string_view id,
                                   std::string_view now);

// The delivery from `guardarEntrega`'s arguments, for the customer `cliente_id` and the result as
// given by delivery_result: the subtotal is the total when none is given, the discount 0 and its
// type and order empty when none.
boost::json::object delivery_record(const boost::json::object& arguments, std::string_view id,
                                    std::string_view cliente_id, std::string_view resultado,
                                    std::string_view now);

// One account's share of the money an origin (`entrega` or `cobro`, its id) brought in.
boost::json::object split_record(std::string_view origen_tipo, std::string_view origen_id,
                                 int cuenta, std::int64_t monto, std::string_view id,
                                 std::string_view now);

// The collection from `guardarCobro`'s arguments (`clienteId`, `fecha`, `monto`, `detalle`).
boost::json::object collection_record(const boost::json::object& arguments, std::string_view id,
                                      std::string_view now);

// The movement from `guardarMovimiento`'s arguments (`fecha`, `cuenta`, `tipo`, `monto`,
// `detalle`), recorded by the role `registrado_por`.
boost::json::object movement_record(const boost::json::object& arguments, std::string_view id,
                                    std::string_view registrado_por, std::string_view now);

}  // namespace quelvo::domain
