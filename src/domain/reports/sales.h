#pragma once
// The deliveries the sales reports count: those of the period that were made at all.
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

// In the period by its `fecha` (an empty bound is open) and with a result other than
// `no_realizada`; a partial delivery or a return still counts whole.
bool is_sale_in(const store::Row& entrega, std::string_view from, std::string_view to);

}  // namespace quelvo::domain
