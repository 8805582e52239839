#pragma once
// Saving the order taken on the form: the checks the form makes before the store's own, and the
// arguments it gives guardar_preventa.
#include <boost/json/object.hpp>
#include <string_view>

#include "screens/orders/order_draft.h"
#include "screens/orders/order_seller.h"

namespace quelvo::screens::orders {

// The first failing rule: no line, the discount's check, a total not above 0, the seller's check
// (given as `seller_refusal`). Empty when the order may be saved.
std::string_view check_order_form(const OrderDraft& draft, std::string_view seller_refusal);

// The order as guardar_preventa takes it; `today` is the delivery day when none was chosen.
boost::json::object order_arguments(const boost::json::object& values, const OrderDraft& draft,
                                    const OrderSeller& seller, std::string_view today);

}  // namespace quelvo::screens::orders
