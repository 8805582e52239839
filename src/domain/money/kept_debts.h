#pragma once
// Every customer's debt kept current as deliveries and collections come and go, so the dashboard's
// "Cobro pendiente" and the customer list read it without adding up years of rows on each render.
// The figures are those of customer_debts over the two tables as they are now.
//
// Made before the store opens, the opening itself fills it in; made after, it starts with one walk
// of both tables. It must not outlive the table store.
#include <cstdint>
#include <string_view>

#include "domain/money/customer_debt.h"
#include "store/row_watcher.h"
#include "store/table_store.h"

namespace quelvo::domain {

class KeptDebts {
 public:
  explicit KeptDebts(store::TableStore& tables);
  ~KeptDebts();
  KeptDebts(const KeptDebts&) = delete;
  KeptDebts& operator=(const KeptDebts&) = delete;

  // The customer's debt (0 for a customer with neither deliveries nor collections).
  std::int64_t debt(std::string_view cliente_id) const;
  const CustomerDebts& debts() const { return debts_; }
  // What is owed in all: each debt taken as at least 0, as total_owed answers.
  std::int64_t total_owed() const { return owed_; }

 private:
  class Share final : public store::RowWatcher {
   public:
    Share(KeptDebts& kept, bool deliveries) : kept_(kept), deliveries_(deliveries) {}
    void row_in(const store::Row& row) override { kept_.add(row, weight(row)); }
    void row_out(const store::Row& row) override { kept_.add(row, -weight(row)); }

   private:
    std::int64_t weight(const store::Row& row) const;
    KeptDebts& kept_;
    bool deliveries_;
  };

  void add(const store::Row& row, std::int64_t change);

  store::TableStore& tables_;
  CustomerDebts debts_;
  std::int64_t owed_ = 0;
  Share entregas_{*this, true};
  Share cobros_{*this, false};
};

}  // namespace quelvo::domain
