/*
 * Exchanges the shared documents and the single settings row between the local meta and config
 * tables and the server. Server calls are made without the lock, which is taken only to read or
 * write local tables. A document as it was read guards its later write, so a change made meanwhile
 * is kept; the settings push compares the serialised pending document instead. A pulled document
 * that ends up with news for the server is marked update, which leaves it for a later push.
 */
#include "sync/document_exchange.h"

#include <boost/json/serialize.hpp>
#include <map>

#include "domain/settings.h"
#include "sync/moments.h"
#include "sync/shared_documents.h"
#include "sync/sync_failure.h"

namespace quelvo::sync {
namespace {

using Documents = std::map<std::string, boost::json::object, std::less<>>;

// Copies the document into out and answers a pointer to that copy, or null when there is none. The
// copy can be used after the lock is released, but the pointer lives only as long as out.
const boost::json::object* local_document(LocalSide& local, std::string_view key,
                                          boost::json::object& out) {
  const store::Row* row = local.tables["meta"].get(key);
  if (!row) return nullptr;
  out = row->to_object();
  return &out;
}

// Under the lock: writes `version` only when the document still looks as `read` (null: none).
void guarded_document_write(LocalSide& local, const boost::json::object* read,
                            boost::json::object version) {
  // The version must carry its own key, since that is how the current row is found. The estado
  // part of the version stays empty because still_as_read does not compare it.
  std::string key = text_field(version, "key");
  const store::Row* current = local.tables["meta"].get(key);
  Version as_read =
      read ? Version{true, text_field(*read, "sync_state"), text_field(*read, "updated_at"), {}}
           : Version{};
  if (still_as_read(current, as_read)) local.tables["meta"].put(version);
}

Documents rows_by_id(RunContext& run, const std::vector<std::string>& keys) {
  Documents rows;
  if (keys.empty()) return rows;
  Page page = run.rest.get("documentos", Query().add("select", "*").add("id", in_list(keys)));
  // The id is read from the intact row: std::move is only a cast, and the row is taken when the
  // assignment runs, after both sides are evaluated. Rows that are not objects are skipped.
  for (auto& value : page.rows)
    if (value.is_object())
      rows[text_field(value.get_object(), "id")] = std::move(value.get_object());
  return rows;
}

}  // namespace

void push_documents(RunContext& run) {
  Documents pending;
  // Copies are taken under the lock, so the requests below can run without it and each copy can
  // serve as the version read.
  run.local.with_lock([&] {
    for (std::string_view key : kSharedDocuments) {
      boost::json::object document;
      if (local_document(run.local, key, document) &&
          is_pending(text_field(document, "sync_state")))
        pending.emplace(std::string(key), std::move(document));
    }
  });
  if (pending.empty()) return;
  std::vector<std::string> keys;
  for (const auto& [key, document] : pending) keys.push_back(key);
  Documents server = rows_by_id(run, keys);

  for (std::string_view key : kSharedDocuments) {
    auto found = pending.find(key);
    if (found == pending.end()) continue;
    const boost::json::object& local = found->second;
    auto remote = server.find(key);
    boost::json::object version;
    // A list document that exists on both sides is merged whichever is newer, so entries from both
    // can survive. For other documents a later server stamp wins and nothing is sent; on equal
    // stamps, or with no server row, the local version goes out unchanged.
    if (remote != server.end() && is_list_document(key)) {
      version = merge_and_bump(key, local, remote->second, run.local.now_stamp());
    } else if (remote != server.end() &&
               later(text_field(remote->second, "updated_at"), text_field(local, "updated_at"))) {
      boost::json::object taken = document_merge(key, local, remote->second);
      run.local.with_lock([&] { guarded_document_write(run.local, &local, std::move(taken)); });
      continue;
    } else {
      version = local;
    }
    // The same stamp goes into the payload, the server row and the local copy, so both sides hold
    // the same moment afterwards.
    std::string stamp = text_field(version, "updated_at");
    if (stamp.empty()) stamp = run.local.now_stamp();
    run.rest.upsert(
        "documentos",
        boost::json::object{
            {"id", key}, {"datos", document_payload(key, version, stamp)}, {"updated_at", stamp}});
    version["key"] = key;
    version["updated_at"] = stamp;
    version["sync_state"] = "synced";
    // Marked synced only after the upload, so a failed upsert leaves the document pending. The
    // guard compares with the version read before the upload; if it was edited since, the edit
    // stays and waits for another push.
    run.local.with_lock([&] { guarded_document_write(run.local, &local, std::move(version)); });
  }
}

void pull_documents(RunContext& run) {
  Page index = run.rest.get("documentos", Query().add("select", "id,updated_at"));
  Documents as_read;
  std::vector<std::string> fetch;
  std::map<std::string, bool> had_local;
  // One hold of the lock decides on the whole index. Documents to take are only noted here and
  // fetched later in one request, while those to send again are marked update at once.
  run.local.with_lock([&] {
    for (const auto& value : index.rows) {
      if (!value.is_object()) continue;
      std::string key = text_field(value.get_object(), "id");
      if (!is_shared_document(key)) continue;
      boost::json::object document;
      const boost::json::object* local = local_document(run.local, key, document);
      had_local[key] = local != nullptr;
      switch (document_decision(key, text_field(value.get_object(), "updated_at"), local)) {
        case DocumentDecision::tomar:
          fetch.push_back(key);
          // A key without an entry in as_read had no local document, which the write below must be
          // able to tell apart.
          if (local) as_read[key] = document;
          break;
        case DocumentDecision::reenviar:
          document["sync_state"] = "update";
          run.local.tables["meta"].put(document);
          break;
        case DocumentDecision::dejar:
          break;
      }
    }
  });
  if (fetch.empty()) return;
  Documents server = rows_by_id(run, fetch);
  std::string now = run.local.now_stamp();
  run.local.with_lock([&] {
    for (const auto& [key, row] : server) {
      auto read = as_read.find(key);
      // Null means there was no document when the index was compared, so the guard then writes
      // only if there is still none.
      const boost::json::object* local = read == as_read.end() ? nullptr : &read->second;
      boost::json::object merged = document_merge(key, local ? *local : boost::json::object(), row);
      const auto* datos = row.if_contains("datos");
      // When has_news says yes, the merged document gets a fresh stamp and the state update, so
      // that what the server lacks can be sent. A datos that is missing or not an object is
      // compared as empty.
      if (has_news(key, merged,
                   datos && datos->is_object() ? datos->get_object() : boost::json::object())) {
        merged["updated_at"] = now;
        merged["sync_state"] = "update";
      }
      guarded_document_write(run.local, local, std::move(merged));
    }
  });
}

void push_settings(RunContext& run) {
  boost::json::object pending;
  run.local.with_lock([&] {
    if (const store::Row* row = run.local.tables["meta"].get("pending_config"))
      pending = row->to_object();
  });
  const auto* names = pending.if_contains("nombres");
  const auto* shares = pending.if_contains("porcentajes");
  // Names and shares are both required, and without them nothing is sent; purposes may be missing
  // and fall back to defaults.
  if (!names || !shares || !names->is_array() || !shares->is_array()) return;
  const auto* purposes_value = pending.if_contains("propositos");
  boost::json::object row{{"id", 1}};
  for (int n = 1; n <= domain::kAccountCount; ++n) {
    // Accounts count from 1 and the arrays from 0, so account 1 reads element 0. The row always
    // has the fields of each account: with a single name given, nombre_1 gets it and any further
    // account gets an empty name.
    std::size_t i = static_cast<std::size_t>(n - 1);
    std::string suffix = std::to_string(n);
    row["nombre_" + suffix] = i < names->get_array().size() ? names->get_array()[i] : "";
    row["porcentaje_" + suffix] = i < shares->get_array().size() ? shares->get_array()[i] : 0;
    bool listed =
        purposes_value && purposes_value->is_array() && i < purposes_value->get_array().size();
    row["proposito_" + suffix] =
        listed ? purposes_value->get_array()[i] : boost::json::value(domain::default_purpose(n));
  }
  row["updated_at"] = run.local.now_stamp();
  run.rest.upsert("config", row);
  // The text of the pending document serves as its version, as any edit to its content changes it.
  std::string sent = boost::json::serialize(pending);
  run.local.with_lock([&] {
    const store::Row* now_pending = run.local.tables["meta"].get("pending_config");
    // A change saved while the row travelled waits for the next run.
    if (!now_pending || boost::json::serialize(now_pending->to_object()) != sent) return;
    // Removing the pending document and marking the settings synced belong together, hence one
    // transaction.
    run.local.tables.transaction([&] {
      run.local.tables["meta"].remove("pending_config");
      run.local.tables["config"].update("1", {{"sync_state", "synced"}, {"origen", "remote"}});
    });
  });
}

void pull_settings(RunContext& run) {
  Page page = run.rest.get("config", Query().add("select", "*").add("id", "eq.1"));
  if (page.rows.empty()) return;
  if (page.rows.size() > 1 || !page.rows[0].is_object())
    throw SyncFailure(FailureKind::bad_answer,
                      {0, {}, "Más de una fila de configuración.", {}, {}});
  const auto& server = page.rows[0].get_object();
  run.local.with_lock([&] {
    auto config = run.local.tables["config"];
    const store::Row* local = config.get(1);
    boost::json::object current = local ? local->to_object() : boost::json::object();
    // Local settings still waiting to be sent win over the server's row.
    if (text_field(current, "sync_state") == "update") return;
    // An equal stamp is enough to skip the write only when the local row already came from the
    // server or was confirmed by a push.
    if (local && same_moment(text_field(current, "updated_at"), text_field(server, "updated_at")) &&
        text_field(current, "origen") == "remote")
      return;
    boost::json::object row{{"id", 1}};
    for (int n = 1; n <= domain::kAccountCount; ++n) {
      std::string suffix = std::to_string(n);
      const auto* share = server.if_contains("porcentaje_" + suffix);
      // A share may arrive as a number or as text, so both 12.5 and "12.5" give 12.5. A missing
      // share, or text that does not start with a number, gives 0.
      double number = 0;
      if (share && share->is_number()) number = share->to_number<double>();
      if (share && share->is_string()) number = std::strtod(share->get_string().c_str(), nullptr);
      row["nombre_" + suffix] = text_field(server, "nombre_" + suffix);
      row["porcentaje_" + suffix] = number;
      row["proposito_" + suffix] = text_field(server, "proposito_" + suffix);
    }
    row["updated_at"] = text_field(server, "updated_at");
    row["origen"] = "remote";
    row["sync_state"] = "synced";
    config.put(domain::normalise_settings(row));
  });
}

}  // namespace quelvo::sync
