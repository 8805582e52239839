/*
 * Lets a sync run write only over records that still look as they did when read. version_of takes
 * the snapshot, still_as_read compares the current row with it, and guarded_write filters a whole
 * set that way before one bulk write. Check and write need the same hold of the lock, or a change
 * could slip in between.
 */
#include "sync/local_side.h"

#include "domain/ids.h"
#include "sync/moments.h"

namespace quelvo::sync {
namespace {
const store::FieldKey kSyncState("sync_state");
const store::FieldKey kUpdatedAt("updated_at");
const store::FieldKey kEstado("estado");
}  // namespace

std::string LocalSide::now_stamp() const { return domain::time_stamp(clock()); }

Version version_of(const store::Row* row) {
  if (!row) return {};
  return {true, std::string((*row)[kSyncState].str()), std::string((*row)[kUpdatedAt].str()),
          std::string((*row)[kEstado].str())};
}

bool still_as_read(const store::Row* current, const Version& read) {
  // A version not found matches only while there is still no record, so one created meanwhile is
  // not overwritten.
  if (!read.found) return current == nullptr;
  if (!current) return false;
  Version now = version_of(current);
  return now.sync_state == read.sync_state && same_moment(now.updated_at, read.updated_at);
}

std::size_t guarded_write(store::TableHandle table, const ReadVersions& read,
                          const std::vector<boost::json::object>& records) {
  std::vector<boost::json::object> passing;
  passing.reserve(records.size());
  for (const auto& record : records) {
    const auto* id = record.if_contains("id");
    if (!id || !id->is_string()) continue;
    auto seen = read.find(std::string(id->get_string()));
    if (seen == read.end()) continue;
    if (still_as_read(table.get(id->get_string()), seen->second)) passing.push_back(record);
  }
  if (!passing.empty()) table.bulk_put(passing);
  return passing.size();
}

}  // namespace quelvo::sync
