/*
 * Copies the unpaid purchases in one pass, adding up their cents on the way, then sorts the copies
 * for display.
 */
#include "domain/money/unpaid_purchases.h"

#include <algorithm>

#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::domain {
namespace {

bool listed_before(const store::Row& a, const store::Row& b) {
  const std::string_view day_a = a[key::fecha].str();
  const std::string_view day_b = b[key::fecha].str();
  // Days compare as plain text, so 2025-03-09 comes before 2025-03-10.
  if (day_a != day_b) return day_a < day_b;
  return spanish_before(a[key::detalle].str(), b[key::detalle].str());
}

}  // namespace

UnpaidPurchases unpaid_purchases(RowSource compras) {
  UnpaidPurchases unpaid;
  compras.for_each_equal(key::pagada, false, [&](const store::Row& compra) {
    unpaid.compras.push_back(compra);
    unpaid.total += cents_of(compra[key::monto]);
  });
  // Stable, so purchases equal in day and detail stay in the order visited.
  std::stable_sort(unpaid.compras.begin(), unpaid.compras.end(), listed_before);
  return unpaid;
}

}  // namespace quelvo::domain
