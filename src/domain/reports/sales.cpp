/*
 * Tests a single delivery by its result and its `fecha`; a missing result passes, as only
 * `no_realizada` is excluded.
 */
#include "domain/reports/sales.h"

#include "domain/days.h"
#include "domain/record_keys.h"

namespace quelvo::domain {

bool is_sale_in(const store::Row& entrega, std::string_view from, std::string_view to) {
  return entrega[key::resultado].str() != "no_realizada" &&
         in_period(entrega[key::fecha].str(), from, to);
}

}  // namespace quelvo::domain
