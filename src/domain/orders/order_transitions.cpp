/*
 * Decides which moves an order's state admits, without changing the order. States are read through
 * order_state, so an order without one is judged as `pendiente`.
 */
#include "domain/orders/order_transitions.h"

#include "domain/orders/order_states.h"

namespace quelvo::domain {

std::string_view check_accept_order(const store::Row* preventa) {
  if (preventa == nullptr) return "No se encontró el pedido.";
  const std::string_view estado = order_state(*preventa);
  if (estado == "entregada") return "Ese pedido ya se entregó.";
  if (estado == "cancelada") return "Ese pedido está cancelado.";
  // The last refusal also covers `parcial` and `no_entregada`, not just orders accepted and
  // waiting.
  return estado == "enviada" ? "" : "Este pedido ya fue aceptado.";
}

std::string_view check_cancel_order(const store::Row* preventa) {
  if (preventa == nullptr) return "No se encontró el pedido.";
  const std::string_view estado = order_state(*preventa);
  // `no_entregada` passes, and so does an order already cancelled.
  return estado == "entregada" || estado == "parcial" ? "Ese pedido ya salió a la entrega." : "";
}

std::string_view check_order_for_delivery(const store::Row* preventa) {
  if (preventa == nullptr) return "";
  const std::string_view estado = order_state(*preventa);
  if (estado == "entregada") return "Esa preventa ya se entregó.";
  if (estado == "enviada") return "La oficina todavía no aceptó ese pedido.";
  if (estado == "cancelada") return "Ese pedido está cancelado.";
  // `parcial` and `no_entregada` pass, which lets a partial or failed order go out again.
  return "";
}

std::string_view order_state_after_delivery(std::string_view resultado) {
  if (resultado == "no_realizada") return "no_entregada";
  if (resultado == "parcial" || resultado == "devolucion") return "parcial";
  // Any other result, even an empty or unknown one, counts as delivered in full.
  return "entregada";
}

}  // namespace quelvo::domain
