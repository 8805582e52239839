#pragma once
// Dated records newest first (equal days in the order the store holds them), read through the
// table's index by day a window at a time, so the first rows of years of records cost a month of
// them. The visit answers false to stop.
#include <functional>
#include <string_view>

#include "store/table_store.h"

namespace quelvo::screens {

void for_each_newest_first(store::TableHandle table, std::string_view today,
                           const std::function<bool(const store::Row&)>& visit);

}  // namespace quelvo::screens
