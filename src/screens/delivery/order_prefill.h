#pragma once
// A delivery opened for a pre-sale order starts from what the order says: its day, customer,
// description, amount and discount.
#include <boost/json/object.hpp>
#include <string_view>

#include "store/row.h"

namespace quelvo::screens {

// Fills the form from the order the first time the order is found. Later changes of the order do
// not fill it again, so they never overwrite what the person typed meanwhile.
void prefill_from_order_once(boost::json::object& values, const store::Row& order,
                             std::string_view today);

}  // namespace quelvo::screens
