#pragma once
// The shared deletion list `bajas`: tombstones of records removed on some device. Every function
// here is called under the application's lock.
#include <string>
#include <unordered_set>
#include <vector>

#include "sync/local_side.h"

namespace quelvo::sync {

struct Tombstone {
  std::string tabla;
  std::string id;
  std::string updated_at;  // empty: stamped now
};

void add_tombstones(LocalSide& local, const std::vector<Tombstone>& items);
// Turns the pending deletions into tombstones; items queued meanwhile stay queued.
void move_pending_deletions(LocalSide& local);
std::unordered_set<std::string> deleted_ids_of(LocalSide& local, std::string_view table);

}  // namespace quelvo::sync
