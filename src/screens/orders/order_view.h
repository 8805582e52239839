#pragma once
// What every part of the order form reads on one render: the working values, the catalog and
// what the typed values add up to.
#include <boost/json/array.hpp>
#include <string>

#include "screens/orders/order_customers.h"
#include "screens/orders/order_draft.h"
#include "shell/screen.h"

namespace quelvo::screens::orders {

struct OrderView {
  shell::ScreenContext& context;
  const boost::json::object& values;
  boost::json::array precios;
  boost::json::array vendedores;
  OrderDraft draft;
  std::string today;
};

OrderView order_view(shell::ScreenContext& context);

// The customer the order is for: the new one being typed, or the one chosen from the list.
CustomerText order_customer(const OrderView& view);

}  // namespace quelvo::screens::orders
