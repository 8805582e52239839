/*
 * Plans how an origin's split rows must change when its amount changes, without writing anything.
 * Existing rows are matched to accounts and reused, and the leftovers are listed for deletion.
 */
#include "domain/money/resplit.h"

#include <optional>
#include <utility>

#include "domain/money/split.h"
#include "domain/money/split_rows_of_origin.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

std::vector<store::Row> rows_of_origin(std::string_view tipo, std::string_view id,
                                       RowSource repartos) {
  std::vector<store::Row> rows;
  for_each_split_row_of(repartos, tipo, id, [&](const store::Row& row) { rows.push_back(row); });
  return rows;
}

// The first row of the account not used yet; marks it used.
store::Row take_row(std::vector<store::Row>& unused, int account) {
  for (store::Row& row : unused)
    if (row && account_number(row[key::cuenta]) == account) return std::exchange(row, store::Row());
  return {};
}

}  // namespace

ResplitPlan plan_resplit(std::string_view origen_tipo, std::string_view origen_id, double amount,
                         RowSource repartos, const std::array<double, kAccountCount>& percentages) {
  ResplitPlan plan;
  const Split split = amount > 0 ? split_amount(amount, percentages) : Split{};
  // A failed split returns no steps or deletions, so the old rows stay as they are.
  if (!split.ok()) {
    plan.error = split.error;
    return plan;
  }
  std::vector<store::Row> unused = rows_of_origin(origen_tipo, origen_id, repartos);
  for (int n = 1; n <= kAccountCount; ++n) {
    store::Row existing = take_row(unused, n);
    const std::int64_t share = split.shares[n - 1];
    // An existing row gets a step even when its share is now 0. With rows for accounts 1, 1 and 3
    // and shares 60, 40, 0 and 0, the steps are 1, 2 and 3.
    if (existing || share > 0) plan.steps.push_back({n, share, std::move(existing)});
  }
  // In that example the second row of account 1 remains and is deleted.
  for (const store::Row& row : unused)
    if (row) plan.deletions.emplace_back(row.key());
  return plan;
}

}  // namespace quelvo::domain
