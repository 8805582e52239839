/*
 * Copies one customer's rows out of a table through its `cliente_id` index and hands them back
 * newest first.
 */
#include "screens/customers/customer_records.h"

#include <algorithm>

#include "domain/record_keys.h"

namespace quelvo::screens {

std::vector<store::Row> customer_records(store::TableHandle table, std::string_view cliente_id) {
  static const store::FieldKey kUpdatedAt{"updated_at"};
  std::vector<store::Row> found;
  table.for_each_with_text(domain::key::cliente_id, cliente_id,
                           [&](const store::Row& row) { found.push_back(row); });
  // Dates compare as text, so YYYY-MM-DD sorts by day; rows equal in both fields keep the order
  // the table gave them.
  std::stable_sort(found.begin(), found.end(), [](const store::Row& a, const store::Row& b) {
    const std::string_view fa = a[domain::key::fecha].str(), fb = b[domain::key::fecha].str();
    if (fa != fb) return fa > fb;
    return a[kUpdatedAt].str() > b[kUpdatedAt].str();
  });
  return found;
}

}  // namespace quelvo::screens
