#pragma once
// The deliveries the sales reports count: those of the period that were made at all.
#include <string_view>

#include "domain/record_keys.h"
#include "domain/row_source.h"

namespace quelvo::domain {

// Visits, in table order, the deliveries in the period by their `fecha` (an empty bound is open)
// with a result other than `no_realizada`; a partial delivery or a return still counts whole.
template <class F>
void for_each_sale(RowSource entregas, std::string_view from, std::string_view to, F&& visit) {
  entregas.for_each_between(key::fecha, from, to, [&](const store::Row& entrega) {
    if (entrega[key::resultado].str() != "no_realizada") visit(entrega);
  });
}

}  // namespace quelvo::domain
