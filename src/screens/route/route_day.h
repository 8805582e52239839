#pragma once
// What one day of the route is made of: the accepted orders of the day still to go out, in the
// order the store holds them, and the deliveries of the day recorded without an order.
#include <string_view>
#include <vector>

#include "shell/store/app_store.h"

namespace quelvo::screens {

struct RouteDay {
  std::vector<store::Row> orders;  // `pendiente` (or no state), `preparado`, `controlado`
  std::vector<store::Row> loose;   // deliveries without `preventa_id`
};

RouteDay route_day(shell::AppStore& store, std::string_view day);

}  // namespace quelvo::screens
