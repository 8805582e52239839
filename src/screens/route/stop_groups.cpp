/*
 * Collects the day's records into one group per address and then sorts the groups. A map from
 * address to position in the vector finds the group of a repeated address. Sorting makes those
 * positions stale, so sorted() works only on an expiring object and nothing may be added after it.
 */
#include "screens/route/stop_groups.h"

#include <algorithm>
#include <unordered_map>

#include "domain/record_keys.h"
#include "domain/spanish_order.h"
#include "domain/text.h"
#include "screens/record_fields.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

class Grouping {
 public:
  explicit Grouping(shell::AppStore& store) : clientes_(store.tables()["clientes"]) {}

  void add(const store::Row& record, std::string_view preventa_id) {
    const store::Row* cliente = clientes_.get(record[key::cliente_id].str());
    std::string_view address = cliente ? domain::trim((*cliente)[field_key::domicilio].str()) : "";
    if (address.empty()) address = kNoAddress;
    // The size is read before the push, so it is the index the new group will get; a known address
    // keeps its old index. The match is exact after trimming: "Calle 5" twice shares a group,
    // "calle 5" opens another.
    auto [found, added] = by_address_.try_emplace(std::string(address), groups_.size());
    if (added) groups_.push_back({std::string(address), {}});
    groups_[found->second].entries.push_back(
        {cliente, std::string(record[key::descripcion].str()), std::string(preventa_id)});
  }

  std::vector<StopGroup> sorted() && {
    std::stable_sort(groups_.begin(), groups_.end(), [](const StopGroup& a, const StopGroup& b) {
      return domain::spanish_before(a.domicilio, b.domicilio);
    });
    return std::move(groups_);
  }

 private:
  store::TableHandle clientes_;
  std::vector<StopGroup> groups_;
  std::unordered_map<std::string, std::size_t> by_address_;
};

}  // namespace

std::vector<StopGroup> stop_groups(shell::AppStore& store, const RouteDay& day) {
  Grouping grouping(store);
  // Orders go in first, so a group's front entry, whose customer gives the phone and map data, is
  // an order whenever it has one.
  for (const store::Row& preventa : day.orders) grouping.add(preventa, preventa[key::id].str());
  for (const store::Row& entrega : day.loose) grouping.add(entrega, {});
  return std::move(grouping).sorted();
}

std::string stop_names(const StopGroup& group) {
  std::string names;
  for (const StopEntry& entry : group.entries) {
    if (!entry.cliente) continue;
    if (!names.empty()) names += ", ";
    names += (*entry.cliente)[key::nombre].str();
  }
  return names.empty() ? "Cliente" : names;
}

}  // namespace quelvo::screens
