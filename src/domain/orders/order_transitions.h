#pragma once
// Which moves an order's state admits. Each check answers the refusal to show, or empty text when
// the move is allowed; `preventa` is the stored order, null when the id was not found.
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// Accepting moves `enviada` to `pendiente`; anything else is refused ("No se encontró el pedido.",
// "Ese pedido ya se entregó.", "Ese pedido está cancelado.", "Este pedido ya fue aceptado.").
std::string_view check_accept_order(const store::Row* preventa);

// Any state but a delivered or partly delivered one may be cancelled ("No se encontró el pedido.",
// "Ese pedido ya salió a la entrega.").
std::string_view check_cancel_order(const store::Row* preventa);

// A delivery may fulfil an order not yet accepted, delivered or cancelled ("La oficina todavía no
// aceptó ese pedido.", "Esa preventa ya se entregó.", "Ese pedido está cancelado."); an order id
// that is not found passes.
std::string_view check_order_for_delivery(const store::Row* preventa);

// The order's state once a delivery with that result (as given by delivery_result) is recorded.
std::string_view order_state_after_delivery(std::string_view resultado);

}  // namespace quelvo::domain
