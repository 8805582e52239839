/*
 * Common steps for actions on the store: check permission, optionally under a save lock, then
 * write and synchronise.
 */
#include "shell/actions/action_steps.h"

namespace quelvo::shell {

namespace {

ActionResult if_permitted(AppStore& store, std::string_view action,
                          const std::function<ActionResult()>& body) {
  if (auto refusal = store.refusal(action)) return ActionResult::failure(*refusal);
  return body();
}

}  // namespace

// The lock is taken before the permission check and held until the body returns. If it cannot be
// had, the answer is busy and the body does not run; without a kind no lock is taken.
ActionResult guarded(AppStore& store, std::optional<SaveKind> kind, std::string_view action,
                     const std::function<ActionResult()>& body) {
  if (!kind) return if_permitted(store, action, body);
  const std::optional<SaveLock> lock = store.take_save_lock(*kind);
  if (!lock) return refused(AppStore::kBusy);
  return if_permitted(store, action, body);
}

ActionResult refused(std::string_view message) {
  return ActionResult::failure(std::string(message));
}

// A copy, empty when there is no settings row, so callers need no null check.
boost::json::object settings_row(const AppStore& store) {
  const store::Row* row = store.config();
  return row ? row->to_object() : boost::json::object();
}

// Synchronises only after a successful write; a failed one is returned unchanged.
ActionResult write_and_sync(AppStore& store, const std::function<void()>& work,
                            boost::json::object extra) {
  ActionResult written = store.write(work);
  if (!written.ok) return written;
  store.sincronizar();
  return ActionResult::success(std::move(extra));
}

// Opens no write of its own, unlike `save_changed`.
void put_changed(AppStore& store, std::string_view table, const store::Row& previous,
                 boost::json::object record) {
  store.tables()[table].put(store.marked(std::move(record), &previous));
}

ActionResult save_changed(AppStore& store, std::string_view table, const store::Row& previous,
                          boost::json::object record) {
  // The marker is read from the stored row before the write replaces it.
  boost::json::object marked = store.marked(std::move(record), &previous);
  return write_and_sync(store, [&] { store.tables()[table].put(marked); });
}

}  // namespace quelvo::shell
