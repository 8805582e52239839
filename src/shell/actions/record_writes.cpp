/*
 * Carries a prepared change into storage and on to the sync. Writes run in one store transaction;
 * only after it succeeds is the sync started, without waiting for it.
 */
#include "shell/actions/record_writes.h"

namespace quelvo::shell {

ActionResult save_and_sync(AppStore& store, const std::function<void()>& writes,
                           boost::json::object extra) {
  ActionResult written = store.write(writes);
  // A failed write returns as it is: no sync is started and `extra`, with its ids, is not handed
  // out for rows that were not stored.
  if (!written.ok) return written;
  store.sincronizar();
  written.extra = std::move(extra);
  return written;
}

void put_changed(AppStore& store, std::string_view table, const store::Row& previous,
                 boost::json::object record) {
  store.tables()[table].put(store.marked(std::move(record), &previous));
}

ActionResult save_changed(AppStore& store, std::string_view table, const store::Row& previous,
                          boost::json::object record) {
  // The marker is read from the stored row before the write replaces it.
  boost::json::object marked = store.marked(std::move(record), &previous);
  return save_and_sync(store, [&] { store.tables()[table].put(marked); });
}

ActionResult refused(std::string_view message) {
  return ActionResult::failure(std::string(message));
}

}  // namespace quelvo::shell
