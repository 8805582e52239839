#pragma once
// Dated records newest first (equal days in the order the store holds them), walked down the
// table's index by day, so the first rows of years of records cost only the rows visited. The
// visit answers false to stop.
#include <functional>

#include "store/table_store.h"

namespace quelvo::screens {

void for_each_newest_first(store::TableHandle table,
                           const std::function<bool(const store::Row&)>& visit);

}  // namespace quelvo::screens
