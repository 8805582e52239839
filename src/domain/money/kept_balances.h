#pragma once
// The four account balances kept current as the rows that move them come and go, so reading them
// costs nothing however many split rows years of deliveries have left. The dashboard shows them on
// every render; adding up every split row each time would cost a walk of most of the store.
//
// Made before the store opens, the opening itself fills them in; made after, they start with one
// walk of the three tables. They must not outlive the table store.
#include <array>

#include "domain/money/account_balance.h"
#include "store/row_watcher.h"
#include "store/table_store.h"

namespace quelvo::domain {

class KeptBalances {
 public:
  explicit KeptBalances(store::TableStore& tables);
  ~KeptBalances();
  KeptBalances(const KeptBalances&) = delete;
  KeptBalances& operator=(const KeptBalances&) = delete;

  // The same figures as account_balances over the three tables as they are now.
  AccountBalances balances() const;
  // The balance of account 1 to 4 (0 for any other number).
  std::int64_t balance(int cuenta) const;

 private:
  // One table's share of the balances.
  class Share final : public store::RowWatcher {
   public:
    explicit Share(BalanceTable table) : table_(table) {}
    void row_in(const store::Row& row) override { add_to_balances(totals_, table_, row, +1); }
    void row_out(const store::Row& row) override { add_to_balances(totals_, table_, row, -1); }
    BalanceTable table() const { return table_; }
    const AccountBalances& totals() const { return totals_; }

   private:
    BalanceTable table_;
    AccountBalances totals_{};
  };

  store::TableStore& tables_;
  std::array<Share, 3> shares_{Share(BalanceTable::repartos), Share(BalanceTable::movimientos),
                               Share(BalanceTable::compras)};
};

}  // namespace quelvo::domain
