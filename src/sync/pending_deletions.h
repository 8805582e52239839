#pragma once
// Records removed here must also disappear from the server and the other devices. Until the next
// sync pass takes them, their table and id wait in the local document `pending_bajas`.
#include <string>
#include <utility>
#include <vector>

#include "store/table_store.h"

namespace quelvo::sync {

// Appends each (table, id) not already queued, in order; writes nothing for an empty list.
void queue_pending_deletions(store::TableStore& tables,
                             const std::vector<std::pair<std::string, std::string>>& items);
std::size_t pending_deletions_count(store::TableStore& tables);

}  // namespace quelvo::sync
