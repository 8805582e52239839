#pragma once
// The steps every money action shares, so that each action reads as its own checks and writes:
// the save lock and the permission first, the settings read afresh, and one transaction of writes
// followed by the sync trigger.
#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Takes the save lock of `kind`, when the action has one ("Aguarde un momento. Se está
// guardando." while another save of that kind runs), checks the signed-in user's permission for
// `action`, then runs `body` with the lock held; the lock is free again whatever the outcome.
ActionResult guarded(AppStore& store, std::optional<SaveKind> kind, std::string_view action,
                     const std::function<ActionResult()>& body);

// A refusal of the rules as the action's answer.
ActionResult refused(std::string_view message);

// The settings row as it is stored now, never a live copy; empty when there is none.
boost::json::object settings_row(const AppStore& store);

// Runs `work` as one transaction; when it commits, calls the sync trigger without waiting and
// answers ok with `extra`. A failed write leaves nothing behind and answers its message.
ActionResult write_and_sync(AppStore& store, const std::function<void()>& work,
                            boost::json::object extra = {});
// Writes `record`, a changed copy of the stored `previous` row of `table`, with `updated_at` now
// and its marker by the change-marker rule. Call inside the action's transaction.
void put_changed(AppStore& store, std::string_view table, const store::Row& previous,
                 boost::json::object record);
// One record changed on its own: put_changed, written and synced.
ActionResult save_changed(AppStore& store, std::string_view table, const store::Row& previous,
                          boost::json::object record);

}  // namespace quelvo::shell
