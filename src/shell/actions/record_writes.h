#pragma once
// The last steps every changing action shares: its writes in one transaction, then the sync
// trigger without waiting. A storage failure leaves nothing half-written and calls no sync.
#include <boost/json/object.hpp>
#include <functional>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Runs `writes` as one transaction and, when it commits, calls the sync trigger and answers ok with
// `extra`.
ActionResult save_and_sync(AppStore& store, const std::function<void()>& writes,
                           boost::json::object extra = {});

// Writes `record`, a changed copy of the stored `previous` row of `table`, with `updated_at` now
// and its marker by the change-marker rule. Call inside the action's transaction.
void put_changed(AppStore& store, std::string_view table, const store::Row& previous,
                 boost::json::object record);

// One record changed on its own: put_changed, saved and synced.
ActionResult save_changed(AppStore& store, std::string_view table, const store::Row& previous,
                          boost::json::object record);

ActionResult refused(std::string_view message);

}  // namespace quelvo::shell
