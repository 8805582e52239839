#pragma once
// The three steps of the order form: the customer, the products, and the confirmation.
#include "screens/orders/order_view.h"
#include "ui/html.h"

namespace quelvo::screens::orders {

// The customers a search finds show in rows of this list, a few at a time.
inline constexpr std::string_view kCustomerList = "clientes";

ui::Html customer_step(const OrderView& view);
ui::Html products_step(const OrderView& view);
ui::Html confirmation_step(const OrderView& view);

// The form's error banner (errors of the lists show above them instead).
ui::Html form_error(const OrderView& view);

}  // namespace quelvo::screens::orders
