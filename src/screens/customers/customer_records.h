#pragma once
// A customer's deliveries or collections, found through the index by customer rather than by
// walking years of other customers' rows.
#include <string_view>
#include <vector>

#include "store/table_store.h"

namespace quelvo::screens {

// The rows of `table` whose `cliente_id` is the customer's, latest `fecha` first, then latest
// `updated_at`.
std::vector<store::Row> customer_records(store::TableHandle table, std::string_view cliente_id);

}  // namespace quelvo::screens
