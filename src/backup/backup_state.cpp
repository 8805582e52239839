#include "backup/backup_state.h"

#include <map>
#include <mutex>

namespace quelvo::backup {
namespace {

// Stores come and go in tests; a running program has one.
std::mutex states_lock;
std::map<const shell::AppStore*, BackupState> states;

}  // namespace

BackupState& backup_state(const shell::AppStore& store) {
  std::lock_guard lock(states_lock);
  return states[&store];
}

void forget_backup_state(const shell::AppStore& store) {
  std::lock_guard lock(states_lock);
  states.erase(&store);
}

bool request_security_copy(const shell::AppStore& store) {
  std::function<void()> request = backup_state(store).request_copy;
  if (!request) return false;
  request();
  return true;
}

}  // namespace quelvo::backup
