/*
 * Checks a new order's day and total, and cleans its lines. Lines arrive as loose JSON, so
 * kept_line drops an unusable one instead of refusing the order, and order_lines reports an error
 * only when none is left.
 */
#include "domain/orders/order_taking.h"

#include <boost/json/object.hpp>

#include "domain/money/argument_checks.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::domain {
namespace {

// A missing or unreadable number becomes 0, which makes kept_line drop the line.
double number_in(const boost::json::object& line, std::string_view name) {
  const auto* value = line.if_contains(name);
  return value != nullptr ? number_of(*value).value_or(0) : 0;
}

// The line as kept, or an empty object when it is left out.
boost::json::object kept_line(const boost::json::value& given) {
  if (!given.is_object()) return {};
  const boost::json::object& line = given.get_object();
  const std::string_view detalle = trim(text_argument(line, "detalle"));
  const double cantidad = number_in(line, "cantidad");
  const double precio = number_in(line, "precioCentavos");
  // Written as !(x > 0) because that also catches NaN, for which x <= 0 would be false.
  if (detalle.empty() || !(cantidad > 0) || !(precio > 0)) return {};
  return {{"detalle", detalle},
          {"cantidad", json_number(cantidad)},
          {"precioCentavos", json_number(precio)},
          {"productoId", text_argument(line, "productoId")}};
}

}  // namespace

std::string_view check_order(std::string_view fecha, double total) {
  // The day is checked first, so when both are wrong only its refusal is shown.
  if (const auto refusal = check_date_given(fecha); !refusal.empty()) return refusal;
  return is_whole_cents(total) && total > 0 ? ""
                                            : "El total del pedido tiene que ser mayor a cero.";
}

OrderLines order_lines(const boost::json::array& lineas) {
  OrderLines kept;
  std::string joined;
  for (const boost::json::value& given : lineas) {
    boost::json::object line = kept_line(given);
    if (line.empty()) continue;
    if (!joined.empty()) joined += ", ";
    // The detail must be read before the line is moved into the result below.
    joined += line["detalle"].get_string();
    kept.lineas.emplace_back(std::move(line));
  }
  if (kept.lineas.empty()) kept.error = "Agregue al menos un producto.";
  // Only this summary is cut; the kept lines hold their details whole.
  kept.descripcion = cut_text(joined, kOrderDescriptionLimit);
  return kept;
}

std::string_view order_voucher(std::string_view comprobante) {
  if (comprobante == "factura" || comprobante == "presupuesto") return comprobante;
  return "remito";
}

}  // namespace quelvo::domain
