#pragma once
// What is still owed to suppliers.
#include <cstdint>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct UnpaidPurchases {
  std::vector<store::Row> compras;  // oldest first; one day's in Spanish order of `detalle`
  std::int64_t total = 0;           // their amounts added
};

// The purchases whose `pagada` is exactly false.
UnpaidPurchases unpaid_purchases(RowSource compras);

}  // namespace quelvo::domain
