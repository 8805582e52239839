#pragma once
// Taking a pre-sale order: what it must have and how its lines are kept.
#include <boost/json/array.hpp>
#include <string>
#include <string_view>

namespace quelvo::domain {

inline constexpr std::size_t kOrderDescriptionLimit = 180;

// A day ("Falta la fecha.") and a whole total above 0 ("El total del pedido tiene que ser mayor a
// cero.").
std::string_view check_order(std::string_view fecha, double total);

struct OrderLines {
  std::string_view error;     // "Agregue al menos un producto." when no line is kept
  boost::json::array lineas;  // each `detalle` trimmed, `cantidad`, `precioCentavos`, `productoId`
  std::string descripcion;    // the kept details joined by ", ", cut to 180 characters
};

// Keeps the lines with a detail, a quantity above 0 and a price above 0.
OrderLines order_lines(const boost::json::array& lineas);

// The voucher the customer asks for: `factura`, `remito` or `presupuesto`; `remito` otherwise.
std::string_view order_voucher(std::string_view comprobante);

}  // namespace quelvo::domain
