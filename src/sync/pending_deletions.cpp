/*
 * Queues deletions in the meta document pending_bajas and counts them. The stored queue is copied,
 * extended with the new pairs and written back whole, so earlier items keep their place in front.
 * Neither function takes the lock itself.
 */
#include "sync/pending_deletions.h"

#include <set>

namespace quelvo::sync {
namespace {

const store::FieldKey kItems("items");
const store::FieldKey kTabla("tabla");
const store::FieldKey kId("id");

std::string item_key(std::string_view table, std::string_view id) {
  return std::string(table) + ":" + std::string(id);
}

}  // namespace

void queue_pending_deletions(store::TableStore& tables,
                             const std::vector<std::pair<std::string, std::string>>& items) {
  auto meta = tables["meta"];
  const store::Row* stored = meta.get("pending_bajas");
  boost::json::array queue;
  std::set<std::string> queued;
  if (stored) {
    store::Value list = (*stored)[kItems];
    for (std::size_t i = 0; i < list.size(); ++i) {
      store::Value item = list.at(i);
      queued.insert(item_key(item[kTabla].str(), item[kId].str()));
      queue.push_back(item.to_json());
    }
  }
  for (const auto& [table, id] : items) {
    // The insert fails for a pair that is already stored or repeated in items: with repartos:7
    // queued, another repartos and 7 is skipped.
    if (!queued.insert(item_key(table, id)).second) continue;
    queue.push_back(boost::json::object{{"tabla", table}, {"id", id}});
  }
  if (queue.empty()) return;
  std::size_t before = stored ? (*stored)[kItems].size() : 0;
  // An unchanged size means nothing was added, so the write is spared.
  if (queue.size() == before) return;
  meta.put({{"key", "pending_bajas"}, {"items", std::move(queue)}});
}

std::size_t pending_deletions_count(store::TableStore& tables) {
  const store::Row* stored = tables["meta"].get("pending_bajas");
  return stored ? (*stored)[kItems].size() : 0;
}

}  // namespace quelvo::sync
