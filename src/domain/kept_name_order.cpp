/*
 * Caches row keys, not rows, in name order. The constructor registers the object as a watcher of
 * its table, row_in and row_out mark the cache stale, and the next keys() call rebuilds it before
 * for_each looks each key up in the live table.
 */
#include "domain/kept_name_order.h"

#include <algorithm>
#include <utility>

#include "domain/spanish_order.h"

namespace quelvo::domain {

KeptNameOrder::KeptNameOrder(store::TableStore& tables, std::string_view table,
                             std::string_view field)
    : tables_(tables), table_(table), field_(field) {
  tables_.table(table_).watch(*this);
}

KeptNameOrder::~KeptNameOrder() { tables_.table(table_).unwatch(*this); }

const std::vector<std::string>& KeptNameOrder::keys() const {
  if (!stale_) return keys_;
  // Each name is read from its row once, not at every comparison of the sort.
  std::vector<std::pair<std::string_view, std::string_view>> named;
  tables_.table(table_).for_each(
      [&](const store::Row& row) { named.emplace_back(row[field_].str(), row.key()); });
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return spanish_before(a.first, b.first); });
  keys_.clear();
  keys_.reserve(named.size());
  for (const auto& [name, key] : named) keys_.emplace_back(key);
  // Cleared last, so a rebuild cut short by an exception is tried again on the next read.
  stale_ = false;
  return keys_;
}

}  // namespace quelvo::domain
