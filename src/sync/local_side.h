#pragma once
// The device's side of a sync run. The run works on its own thread and reaches the table store
// only through `locked`, which runs a piece of work under the application's lock; it never holds
// that lock while it waits for the network. Writes of the run are guarded: a record is written
// only when it still looks as it was read, so what a person changed meanwhile is kept.
#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/preferences.h"
#include "store/table_store.h"
#include "sync/record_rules.h"

namespace quelvo::sync {

using Locker = std::function<void(const std::function<void()>&)>;
using SyncClock = std::function<std::chrono::system_clock::time_point()>;

struct LocalSide {
  store::TableStore& tables;
  store::Preferences& preferences;
  Locker locked;
  SyncClock clock;

  template <typename F>
  auto with_lock(F&& work) -> decltype(work()) {
    if constexpr (std::is_void_v<decltype(work())>) {
      locked([&] { work(); });
    } else {
      decltype(work()) result{};
      locked([&] { result = work(); });
      return result;
    }
  }
  std::string now_stamp() const;
};

// What a stored row looks like for the decisions and the guard.
Version version_of(const store::Row* row);

// Versions as read, by id; an id read without a record maps to a version not found.
using ReadVersions = std::unordered_map<std::string, Version>;

// Under the lock: writes each record whose id still looks as in `read` (ids not in `read` are not
// written), in one transaction; answers how many were written.
std::size_t guarded_write(store::TableHandle table, const ReadVersions& read,
                          const std::vector<boost::json::object>& records);
bool still_as_read(const store::Row* current, const Version& read);

}  // namespace quelvo::sync
