/*
 * Keeps the list of deleted records in the meta table: deletions queued in pending_bajas become
 * tombstones in bajas, from which the ids deleted in one table can be asked. Moving adds the
 * tombstones and shrinks the queue inside one transaction, so both documents change together. No
 * function here takes the lock itself; the caller holds it.
 */
#include "sync/deletion_list.h"

#include <set>

#include "sync/shared_documents.h"

namespace quelvo::sync {
namespace {

boost::json::object document(LocalSide& local, std::string_view key) {
  const store::Row* row = local.tables["meta"].get(key);
  return row ? row->to_object() : boost::json::object();
}

const boost::json::array kNone;
// The result refers into object or to the shared empty array, so object must outlive it and must
// not be a temporary.
const boost::json::array& items_of(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_array() ? value->get_array() : kNone;
}

}  // namespace

void add_tombstones(LocalSide& local, const std::vector<Tombstone>& items) {
  if (items.empty()) return;
  std::string now = local.now_stamp();
  boost::json::array added;
  for (const auto& item : items)
    added.push_back(
        boost::json::object{{"tabla", item.tabla},
                            {"id", item.id},
                            {"updated_at", item.updated_at.empty() ? now : item.updated_at}});
  boost::json::object list = document(local, "bajas");
  // Starting from a copy keeps the other fields of the stored document; only the four set below
  // change.
  boost::json::object written = list;
  written["key"] = "bajas";
  written["lista"] = deletion_merge(items_of(list, "lista"), added);
  written["updated_at"] = now;
  written["sync_state"] = "update";
  local.tables["meta"].put(written);
}

void move_pending_deletions(LocalSide& local) {
  boost::json::object pending = document(local, "pending_bajas");
  const boost::json::array& items = items_of(pending, "items");
  if (items.empty()) return;
  std::vector<Tombstone> tombstones;
  std::set<std::string> moved;
  for (const auto& value : items) {
    if (!value.is_object()) continue;
    Tombstone item{
        text_field(value.get_object(), "tabla"), text_field(value.get_object(), "id"), {}};
    moved.insert(item.tabla + ":" + item.id);
    tombstones.push_back(std::move(item));
  }
  local.tables.transaction([&] {
    add_tombstones(local, tombstones);
    // The queue is read again and filtered by table and id, so an item that was not turned into a
    // tombstone above stays. Entries that are not objects are dropped.
    boost::json::object again = document(local, "pending_bajas");
    boost::json::array rest;
    for (const auto& value : items_of(again, "items")) {
      if (!value.is_object()) continue;
      const auto& item = value.get_object();
      if (!moved.contains(text_field(item, "tabla") + ":" + text_field(item, "id")))
        rest.push_back(value);
    }
    if (rest.empty()) {
      local.tables["meta"].remove("pending_bajas");
    } else {
      again["items"] = std::move(rest);
      local.tables["meta"].put(again);
    }
  });
}

std::unordered_set<std::string> deleted_ids_of(LocalSide& local, std::string_view table) {
  return deleted_ids(document(local, "bajas"), table);
}

}  // namespace quelvo::sync
