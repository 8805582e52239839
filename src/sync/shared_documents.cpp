/*
 * Reconciles a device's copy of a shared document with the server's row for it. document_decision
 * compares the two document stamps, document_merge builds the new local version, has_news looks
 * for entries the server still lacks, and merge_and_bump prepares a merged version for sending.
 * Nothing is stored here: the inputs stay as they are and new JSON values are returned. Stamps of
 * whole documents are read as moments, but those of entries are compared as text, so entry stamps
 * must share one format for the later one to win.
 */
#include "sync/shared_documents.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "sync/moments.h"

namespace quelvo::sync {
namespace {

// Lives as long as the program because list_of returns a reference to it when the list is missing
// or is not an array.
const boost::json::array kEmpty;

const boost::json::array& list_of(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_array() ? value->get_array() : kEmpty;
}

std::string entry_stamp(const boost::json::object& entry) {
  std::string stamp = text_field(entry, "updated_at");
  return stamp.empty() ? text_field(entry, "creado") : stamp;
}

// Deletions in different tables may carry the same id, so for `bajas` the table is part of the
// key: id 7 of table x becomes "x:7".
std::string entry_key(std::string_view document, const boost::json::object& entry) {
  if (document == "bajas") return text_field(entry, "tabla") + ":" + text_field(entry, "id");
  return text_field(entry, "id");
}

// Takes the latest of `now` and each readable stamp plus 1000 microseconds, so a device whose
// clock runs behind still produces a later stamp. With now at 12:00:00.000 and a server stamp of
// 12:00:05.000, the result is 12:00:05.001. An unreadable `now` counts as 0 and loses to later
// stamps.
std::string later_stamp(std::string_view now, std::string_view a, std::string_view b) {
  std::int64_t best = read_moment(now).value_or(0);
  for (std::string_view stamp : {a, b})
    if (auto moment = read_moment(stamp)) best = std::max(best, *moment + 1000);
  return stamp_of_micros(best);
}

}  // namespace

// Whole numbers become their digits, so an id sent as 7 matches one stored as "7". A missing
// field, null, a boolean, a fraction, an array or an object gives empty text, which callers treat
// as absent.
std::string text_field(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (!value) return {};
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_int64()) return std::to_string(value->get_int64());
  if (value->is_uint64()) return std::to_string(value->get_uint64());
  return {};
}

bool is_shared_document(std::string_view key) {
  return std::find(kSharedDocuments.begin(), kSharedDocuments.end(), key) != kSharedDocuments.end();
}

bool is_list_document(std::string_view key) {
  return key == "usuarios" || key == "gestiones" || key == "bajas";
}

boost::json::object document_payload(std::string_view key, const boost::json::object& document,
                                     std::string_view updated_at) {
  // Works on a copy: the device's own document keeps the fields removed here, the sellers' codes
  // among them.
  boost::json::object payload = document;
  payload.erase("sync_state");
  payload.erase("key");
  payload["updated_at"] = updated_at;
  if (key == "catalogo") {
    if (auto* sellers = payload.if_contains("vendedores"); sellers && sellers->is_array()) {
      for (auto& seller : sellers->get_array()) {
        if (!seller.is_object()) continue;
        seller.get_object().erase("hash");
        seller.get_object().erase("clave");
      }
    }
  }
  return payload;
}

// Merges by id through an index into `entries`. Within `a` a repeated id replaces the earlier
// entry whole, in its old position. An entry of `b` with a known id is laid over the kept one
// field by field, so fields that only the kept entry has survive.
boost::json::array entry_merge(const boost::json::array& a, const boost::json::array& b,
                               std::size_t cap) {
  std::vector<boost::json::object> entries;
  std::unordered_map<std::string, std::size_t> by_id;
  for (const auto& value : a) {
    if (!value.is_object()) continue;
    const auto& entry = value.get_object();
    std::string id = text_field(entry, "id");
    if (id.empty()) {
      entries.push_back(entry);
      continue;
    }
    auto [found, fresh] = by_id.try_emplace(id, entries.size());
    if (fresh)
      entries.push_back(entry);
    else
      entries[found->second] = entry;
  }
  for (const auto& value : b) {
    if (!value.is_object()) continue;
    const auto& entry = value.get_object();
    std::string id = text_field(entry, "id");
    // Without an id there is nothing to match. Those of `a` are kept, but taking them from `b` as
    // well would double an entry that both sides hold.
    if (id.empty()) continue;
    auto found = by_id.find(id);
    if (found == by_id.end()) {
      by_id.emplace(id, entries.size());
      entries.push_back(entry);
      continue;
    }
    boost::json::object& kept = entries[found->second];
    // A tie goes to `b`, the server's side when called from document_merge, so devices merging the
    // same row settle on the same values.
    if (entry_stamp(entry) >= entry_stamp(kept))
      for (const auto& field : entry) kept[field.key()] = field.value();
  }
  // Unlike entry_stamp, this prefers `creado`: editing an old entry does not move it to the front
  // or spare it from the cap.
  auto order_stamp = [](const boost::json::object& entry) {
    std::string stamp = text_field(entry, "creado");
    return stamp.empty() ? text_field(entry, "updated_at") : stamp;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& x, const auto& y) { return order_stamp(x) > order_stamp(y); });
  // The order is newest first, so the cut drops the oldest entries, and those without any stamp
  // before them.
  if (entries.size() > cap) entries.resize(cap);
  boost::json::array out;
  out.reserve(entries.size());
  for (auto& entry : entries) out.emplace_back(std::move(entry));
  return out;
}

// Both lists go through one loop, and for each table and id the later tombstone stays, the second
// list winning a tie. Each tombstone is rebuilt from three fields, so anything else an entry
// carried is dropped.
boost::json::array deletion_merge(const boost::json::array& a, const boost::json::array& b,
                                  std::size_t cap) {
  std::vector<boost::json::object> kept;
  std::unordered_map<std::string, std::size_t> by_key;
  for (const auto* list : {&a, &b}) {
    for (const auto& value : *list) {
      if (!value.is_object()) continue;
      const auto& entry = value.get_object();
      std::string tabla = text_field(entry, "tabla");
      std::string id = text_field(entry, "id");
      if (tabla.empty() || id.empty()) continue;
      boost::json::object tombstone{
          {"tabla", tabla}, {"id", id}, {"updated_at", text_field(entry, "updated_at")}};
      auto [found, fresh] = by_key.try_emplace(tabla + ":" + id, kept.size());
      if (fresh) {
        kept.push_back(std::move(tombstone));
      } else if (text_field(tombstone, "updated_at") >=
                 text_field(kept[found->second], "updated_at")) {
        kept[found->second] = std::move(tombstone);
      }
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
    return text_field(x, "updated_at") < text_field(y, "updated_at");
  });
  // Here the oldest come first, so the cut is made at the front: 5003 tombstones with a cap of
  // 5000 skip the first 3.
  std::size_t skip = kept.size() > cap ? kept.size() - cap : 0;
  boost::json::array out;
  out.reserve(kept.size() - skip);
  for (std::size_t i = skip; i < kept.size(); ++i) out.emplace_back(std::move(kept[i]));
  return out;
}

boost::json::object users_merge(const boost::json::object& local,
                                const boost::json::object& remote) {
  // Removals in a users document name no table, and deletion_merge discards entries without one,
  // so the table is filled in for the merge and left out again from the result.
  auto as_tombstones = [](const boost::json::array& removals) {
    boost::json::array out;
    for (const auto& value : removals) {
      if (!value.is_object()) continue;
      out.push_back(
          boost::json::object{{"tabla", "usuarios"},
                              {"id", text_field(value.get_object(), "id")},
                              {"updated_at", text_field(value.get_object(), "updated_at")}});
    }
    return out;
  };
  boost::json::array merged_removals = deletion_merge(as_tombstones(list_of(local, "bajas")),
                                                      as_tombstones(list_of(remote, "bajas")));
  std::unordered_map<std::string, std::string> removed_at;
  boost::json::array bajas;
  for (const auto& value : merged_removals) {
    const auto& tombstone = value.get_object();
    removed_at[text_field(tombstone, "id")] = text_field(tombstone, "updated_at");
    bajas.push_back(boost::json::object{{"id", tombstone.at("id")},
                                        {"updated_at", tombstone.at("updated_at")}});
  }
  boost::json::array users;
  for (auto& value : entry_merge(list_of(local, "lista"), list_of(remote, "lista"), 200)) {
    const auto& user = value.get_object();
    auto removal = removed_at.find(text_field(user, "id"));
    // A user comes back only when changed strictly after the removal: removed at 10:00, an edit of
    // 10:01 keeps the user, one of 10:00 or no `updated_at` does not.
    if (removal == removed_at.end() || text_field(user, "updated_at") > removal->second)
      users.push_back(std::move(value));
  }
  return {{"lista", std::move(users)}, {"bajas", std::move(bajas)}};
}

// List documents are rebuilt from their lists alone, so other fields of either side are not
// carried over; the rest take `datos` whole, or an empty object when it is missing. The stamp is
// that of the row, not of `datos`. The state is "synced" even if local entries unknown to the
// server were merged in, which has_news can detect.
boost::json::object document_merge(std::string_view key, const boost::json::object& local,
                                   const boost::json::object& server_row) {
  const auto* datos_value = server_row.if_contains("datos");
  boost::json::object datos =
      datos_value && datos_value->is_object() ? datos_value->get_object() : boost::json::object();
  boost::json::object result;
  if (key == "usuarios") {
    result = users_merge(local, datos);
  } else if (key == "gestiones") {
    result["lista"] = entry_merge(list_of(local, "lista"), list_of(datos, "lista"), 400);
  } else if (key == "bajas") {
    result["lista"] = deletion_merge(list_of(local, "lista"), list_of(datos, "lista"));
  } else {
    result = datos;
  }
  result["key"] = key;
  result["updated_at"] = text_field(server_row, "updated_at");
  result["sync_state"] = "synced";
  return result;
}

boost::json::object merge_and_bump(std::string_view key, const boost::json::object& local,
                                   const boost::json::object& server_row, std::string_view now) {
  boost::json::object merged = document_merge(key, local, server_row);
  merged["updated_at"] =
      later_stamp(now, text_field(server_row, "updated_at"), text_field(local, "updated_at"));
  merged["sync_state"] = "update";
  return merged;
}

bool has_news(std::string_view key, const boost::json::object& merged,
              const boost::json::object& server_datos) {
  if (!is_list_document(key)) return false;
  std::unordered_map<std::string, std::string> server_stamps;
  for (const auto& value : list_of(server_datos, "lista"))
    if (value.is_object())
      server_stamps[entry_key(key, value.get_object())] = entry_stamp(value.get_object());
  for (const auto& value : list_of(merged, "lista")) {
    if (!value.is_object()) continue;
    auto found = server_stamps.find(entry_key(key, value.get_object()));
    if (found == server_stamps.end() || entry_stamp(value.get_object()) > found->second)
      return true;
  }
  if (key == "usuarios") {
    std::unordered_set<std::string> server_removals;
    for (const auto& value : list_of(server_datos, "bajas"))
      if (value.is_object()) server_removals.insert(text_field(value.get_object(), "id"));
    // Removals are compared by id only: one the server already has is not news, even with a later
    // stamp.
    for (const auto& value : list_of(merged, "bajas"))
      if (value.is_object() && !server_removals.contains(text_field(value.get_object(), "id")))
        return true;
  }
  return false;
}

DocumentDecision document_decision(std::string_view key, std::string_view server_updated_at,
                                   const boost::json::object* local) {
  if (!is_shared_document(key)) return DocumentDecision::dejar;
  if (!local) return DocumentDecision::tomar;
  std::string state = text_field(*local, "sync_state");
  // A change still waiting to be sent is never overwritten, however new the server's row is.
  if (state == "insert" || state == "update") return DocumentDecision::dejar;
  std::string local_stamp = text_field(*local, "updated_at");
  int order = compare_moments(server_updated_at, local_stamp);
  // Any difference means taking the row, even an older one, because merging lists keeps the local
  // entries. A document taken whole has no such merge, so an older server row gives `reenviar`
  // instead.
  if (is_list_document(key)) return order == 0 ? DocumentDecision::dejar : DocumentDecision::tomar;
  if (order > 0) return DocumentDecision::tomar;
  return order < 0 ? DocumentDecision::reenviar : DocumentDecision::dejar;
}

std::unordered_set<std::string> deleted_ids(const boost::json::object& deletion_list,
                                            std::string_view table) {
  std::unordered_set<std::string> ids;
  for (const auto& value : list_of(deletion_list, "lista"))
    if (value.is_object() && text_field(value.get_object(), "tabla") == table)
      ids.insert(text_field(value.get_object(), "id"));
  return ids;
}

}  // namespace quelvo::sync
