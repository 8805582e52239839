#pragma once
// The two lists of /preventas: orders sent from phones waiting to be accepted, and accepted orders
// waiting to be delivered.
#include <vector>

#include "shell/screen.h"
#include "ui/html.h"

namespace quelvo::screens::orders {

// The orders of both lists, each latest `fecha` first (orders of one day keep their stored order),
// found through the index of orders by state rather than by walking every order ever taken.
struct OpenOrders {
  std::vector<store::Row> to_accept;  // in `enviada`
  std::vector<store::Row> accepted;   // in `pendiente`
};
OpenOrders open_orders(shell::ScreenContext& context);

// "Para aceptar": one card per order to accept; nothing when there is none.
ui::Html orders_to_accept(shell::ScreenContext& context, const std::vector<store::Row>& orders);

// "Aceptados, para armar": one row per accepted order, each leading to the delivery registration
// for it; nothing when there is none.
ui::Html accepted_orders(shell::ScreenContext& context, const std::vector<store::Row>& orders);

}  // namespace quelvo::screens::orders
