#pragma once
// The rows of a table in the Spanish order of their names, so that a screen listing thousands of
// customers by name does not sort them again on every render. The order is worked out again on the
// first read after the table changed; rows of the same name keep their table order.
//
// It must not outlive the table store, and is read and changed under the same lock as the store.
#include <string>
#include <string_view>
#include <vector>

#include "store/row_watcher.h"
#include "store/table_store.h"

namespace quelvo::domain {

class KeptNameOrder final : private store::RowWatcher {
 public:
  KeptNameOrder(store::TableStore& tables, std::string_view table, std::string_view field);
  ~KeptNameOrder() override;
  KeptNameOrder(const KeptNameOrder&) = delete;
  KeptNameOrder& operator=(const KeptNameOrder&) = delete;

  // Calls visit(const Row&) for every row of the table as it is now, in the order of their names.
  template <class F>
  void for_each(F&& visit) const {
    const store::TableHandle rows = tables_.table(table_);
    for (const std::string& key : keys())
      if (const store::Row* row = rows.get(key)) visit(*row);
  }

 private:
  void row_in(const store::Row&) override { stale_ = true; }
  void row_out(const store::Row&) override { stale_ = true; }
  const std::vector<std::string>& keys() const;

  store::TableStore& tables_;
  std::string table_;
  store::FieldKey field_;
  mutable std::vector<std::string> keys_;
  mutable bool stale_ = true;
};

}  // namespace quelvo::domain
