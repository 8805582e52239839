/*
 * Checks a draft and turns it into the JSON arguments for guardar_preventa. save calls
 * check_order_form first and builds the arguments only when the answer is empty. Lines and amounts
 * come from the draft, while the customer, the day and the remarks are read from the working
 * values.
 */
#include "screens/orders/order_saving.h"

#include "domain/row_values.h"
#include "screens/orders/order_values.h"

namespace quelvo::screens::orders {
namespace {

json::array line_arguments(const OrderDraft& draft) {
  json::array lineas;
  for (const DraftLine& line : draft.lineas) {
    json::object linea = {{"detalle", line.detalle},
                          {"cantidad", domain::json_number(line.cantidad)},
                          {"precioCentavos", line.precio_centavos}};
    // A line written by hand goes without the `productoId` key instead of carrying an empty one.
    if (!line.producto_id.empty()) linea["productoId"] = line.producto_id;
    lineas.push_back(std::move(linea));
  }
  return lineas;
}

// "contrarreembolso" applies only when no modality was ever stored. The remarks typed for the
// order are also given as the new customer's `observacion`.
json::object new_customer(const json::object& values) {
  return {{"nombre", text_value(values, value::nuevo_nombre)},
          {"domicilio", text_value(values, value::nuevo_domicilio)},
          {"telefono", text_value(values, value::nuevo_telefono)},
          {"localidad", text_value(values, value::nuevo_localidad)},
          {"modalidad", text_value(values, value::nuevo_modalidad, "contrarreembolso")},
          {"observacion", text_value(values, value::observaciones)}};
}

}  // namespace

std::string_view check_order_form(const OrderDraft& draft, std::string_view seller_refusal) {
  if (draft.lineas.empty()) return "Agregue al menos un producto.";
  // Comes before the total because order_draft computes the total without the discount when the
  // check fails, so that total says nothing about the typed discount.
  if (!draft.descuento_check.error.empty()) return draft.descuento_check.error;
  if (draft.descuento.total <= 0) return "El total del pedido tiene que ser mayor a cero.";
  return seller_refusal;
}

json::object order_arguments(const json::object& values, const OrderDraft& draft,
                             const OrderSeller& seller, std::string_view today) {
  // Decides both customer fields together: a new customer goes in `clienteNuevo` with an empty
  // `clienteId`, an existing one only by id.
  const bool creating = creating_customer(values);
  json::object arguments = {
      {"fecha", text_value(values, value::fecha, today)},
      {"clienteId", creating ? std::string() : text_value(values, value::cliente_id)},
      {"lineas", line_arguments(draft)},
      {"subtotal", draft.descuento.subtotal},
      {"descuento", draft.descuento.descuento},
      {"descuentoTipo", text_value(values, value::descuento_tipo)},
      {"descuentoValor", domain::json_number(draft.descuento_check.value)},
      {"total", draft.descuento.total},
      {"observaciones", text_value(values, value::observaciones)},
      {"comprobante", text_value(values, value::comprobante, "remito")},
      {"vendedorId", seller.id},
      {"vendedorNombre", seller.nombre}};
  if (creating) arguments["clienteNuevo"] = new_customer(values);
  return arguments;
}

}  // namespace quelvo::screens::orders
