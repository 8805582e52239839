/*
 * Settles whom an order belongs to: order_seller looks for the chosen id in the catalog and falls
 * back to the signed-in user, and check_seller refuses that fallback when the catalog has sellers.
 */
#include "screens/orders/order_seller.h"

namespace quelvo::screens::orders {
namespace {

std::string string_of(const boost::json::object& object, std::string_view name) {
  const boost::json::value* found = object.if_contains(name);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

}  // namespace

OrderSeller order_seller(const boost::json::array& vendedores, std::string_view chosen,
                         const access::SignedInUser& user) {
  // An empty choice must skip the search, because an entry without a text id also reads as empty
  // and would match it.
  if (!chosen.empty()) {
    for (const boost::json::value& entry : vendedores) {
      if (!entry.is_object() || string_of(entry.get_object(), "id") != chosen) continue;
      return {std::string(chosen), string_of(entry.get_object(), "nombre"), true};
    }
  }
  return {user.usuario_id, user.usuario_nombre, false};
}

std::string_view check_seller(const boost::json::array& vendedores, const OrderSeller& seller) {
  if (vendedores.empty() || seller.listed) return {};
  return "Elija el vendedor. Así la comisión queda en la persona correcta, igual que en el "
         "celular.";
}

}  // namespace quelvo::screens::orders
