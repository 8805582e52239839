/*
 * Keeps a debt per customer and the sum owed, both moved by the same row events. A Share turns its
 * row into a signed weight, which add applies on entry and reverses on exit.
 */
#include "domain/money/kept_debts.h"

#include <algorithm>

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {

KeptDebts::KeptDebts(store::TableStore& tables) : tables_(tables) {
  tables_.table("entregas").watch(entregas_);
  tables_.table("cobros").watch(cobros_);
}

KeptDebts::~KeptDebts() {
  tables_.table("entregas").unwatch(entregas_);
  tables_.table("cobros").unwatch(cobros_);
}

std::int64_t KeptDebts::Share::weight(const store::Row& row) const {
  // A collection lowers the debt, hence the minus sign.
  if (!deliveries_) return -cents_of(row[key::monto]);
  if (row[key::resultado].str() == "no_realizada") return 0;
  return cents_of(row[key::monto_total]) - cents_of(row[key::monto_cobrado]);
}

void KeptDebts::add(const store::Row& row, std::int64_t change) {
  if (change == 0) return;
  const std::string_view id = row[key::cliente_id].str();
  auto found = debts_.find(id);
  if (found == debts_.end()) found = debts_.emplace(std::string(id), 0).first;
  const std::int64_t before = found->second;
  found->second += change;
  // Only the part above 0 counts as owed: a debt going from -300 to 500 raises owed_ by 500, not
  // 800.
  owed_ += std::max<std::int64_t>(found->second, 0) - std::max<std::int64_t>(before, 0);
}

std::int64_t KeptDebts::debt(std::string_view cliente_id) const {
  const auto found = debts_.find(cliente_id);
  return found == debts_.end() ? 0 : found->second;
}

}  // namespace quelvo::domain
