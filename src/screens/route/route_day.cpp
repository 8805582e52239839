#include "screens/route/route_day.h"

#include "domain/record_keys.h"

namespace quelvo::screens {

namespace key = domain::key;

RouteDay route_day(shell::AppStore& store, std::string_view day) {
  RouteDay route;
  // Found through the index of orders by state, so years of delivered orders are not walked.
  store.tables()["preventas"].for_each_reading(
      key::estado, {"pendiente", "preparado", "controlado", ""}, [&](const store::Row& preventa) {
        if (preventa[key::fecha].str() == day) route.orders.push_back(preventa);
      });
  store.tables()["entregas"].for_each_reading(key::fecha, {day}, [&](const store::Row& entrega) {
    if (entrega[key::preventa_id].str().empty()) route.loose.push_back(entrega);
  });
  return route;
}

}  // namespace quelvo::screens
