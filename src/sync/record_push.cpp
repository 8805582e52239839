// Push of one record table: what changed here goes to the server in batches of 200, unless the
// server holds a newer version, which is taken instead.
#include <map>
#include <unordered_map>

#include "domain/text_cut.h"
#include "sync/deletion_list.h"
#include "sync/moments.h"
#include "sync/record_exchange.h"
#include "sync/shared_documents.h"
#include "sync/sync_failure.h"

namespace quelvo::sync {
namespace {

// Ids travel inside the query of a request, so they are split into smaller groups than the rows of
// an upsert.
constexpr std::size_t kIdsPerQuery = 100;
constexpr std::size_t kBatch = 200;

// The records to send and, by id, the versions they had when read. The versions are stored under
// the row key but looked up by the record's id field, so the two must be equal.
struct Pending {
  std::vector<boost::json::object> records;
  ReadVersions read;
};

Pending pending_records(RunContext& run, std::string_view table) {
  Pending pending;
  run.local.with_lock([&] {
    auto handle = run.local.tables[table];
    // Spares the walk over the whole table when nothing waits to be sent.
    if (handle.unsent_count() == 0) return;
    auto deleted = deleted_ids_of(run.local, table);
    std::vector<std::string> removed;
    handle.for_each([&](const store::Row& row) {
      Version version = version_of(&row);
      if (!is_pending(version.sync_state)) return;
      std::string id(row.key());
      if (deleted.contains(id)) {
        // Ids are only collected here and deleted after the walk, so the table does not change
        // while it is being iterated.
        removed.push_back(std::move(id));
        return;
      }
      pending.read.emplace(id, std::move(version));
      pending.records.push_back(row.to_object());
    });
    // Removed on some device: never sent.
    if (!removed.empty()) handle.bulk_delete(removed);
  });
  return pending;
}

// Calls chunk with at most kIdsPerQuery ids at a time, in order: 250 ids give calls with 100, 100
// and 50. An empty list gives no call, so no request is made.
template <typename F>
void in_chunks(const std::vector<std::string>& ids, F&& chunk) {
  for (std::size_t at = 0; at < ids.size(); at += kIdsPerQuery)
    chunk(std::vector<std::string>(ids.begin() + at,
                                   ids.begin() + std::min(ids.size(), at + kIdsPerQuery)));
}

// Fetches just the columns the decision needs. An id the server does not have gets no entry, which
// push_table reads as a version not found.
std::unordered_map<std::string, Version> server_versions(RunContext& run, std::string_view table,
                                                         const std::vector<std::string>& ids) {
  std::unordered_map<std::string, Version> found;
  std::string columns = table == "preventas" ? "id,updated_at,estado" : "id,updated_at";
  in_chunks(ids, [&](const std::vector<std::string>& chunk) {
    Page page = run.rest.get(table, Query().add("select", columns).add("id", in_list(chunk)));
    for (const auto& value : page.rows) {
      if (!value.is_object()) continue;
      const auto& row = value.get_object();
      std::string id = text_field(row, "id");
      if (id.empty()) continue;
      found[id] = {true, "", text_field(row, "updated_at"), text_field(row, "estado")};
    }
  });
  return found;
}

// Fetches the full rows without the lock and writes each chunk in its own transaction. The guard
// uses the versions from pending_records, so a record edited since then keeps its edit and stays
// pending.
void take_server_rows(RunContext& run, std::string_view table, const std::vector<std::string>& ids,
                      const ReadVersions& read) {
  in_chunks(ids, [&](const std::vector<std::string>& chunk) {
    Page page = run.rest.get(table, Query().add("select", "*").add("id", in_list(chunk)));
    std::vector<boost::json::object> taken;
    for (const auto& value : page.rows)
      if (value.is_object() && !text_field(value.get_object(), "id").empty())
        taken.push_back(incoming_record(table, value.get_object()));
    run.local.with_lock([&] {
      run.local.tables.transaction([&] { guarded_write(run.local.tables[table], read, taken); });
    });
  });
}

// Notes the record in rechazados with the first text available: the server's message, else its
// code, else a fixed phrase. The local record is not touched, so it stays pending and is tried
// again by a later push.
void refuse(RunContext& run, std::string_view table, std::string_view id,
            const ServerError& error) {
  std::string reason = !error.message.empty() ? error.message
                       : !error.code.empty()  ? error.code
                                              : "Dato rechazado";
  run.rechazados.push_back(
      boost::json::object{{"tabla", table}, {"id", id}, {"motivo", domain::cut_text(reason, 160)}});
}

// Only sent leads push_table to mark the record synced. After replaced, split_row_conflict has
// already dealt with the local table itself.
enum class Outcome { sent, refused, replaced };

// Two devices split the same collection: the newer split row stays; the older is retired on the
// server (pointed at itself, amount zero, a tombstone) or given up here.
std::optional<Outcome> split_row_conflict(RunContext& run, const boost::json::object& record,
                                          const boost::json::object& payload,
                                          const ReadVersions& read) {
  // The rival row is searched by origin and account, because it holds the same split under another
  // id.
  Query query;
  query.add("select", "*")
      .add("origen_tipo", "eq." + text_field(record, "origen_tipo"))
      .add("origen_id", "eq." + text_field(record, "origen_id"))
      .add("cuenta", "eq." + text_field(record, "cuenta"));
  Page page = run.rest.get("repartos", query);
  if (page.rows.size() > 1)
    throw SyncFailure(FailureKind::bad_answer,
                      {0, {}, "Más de una fila de reparto igual.", {}, {}});
  if (page.rows.empty() || !page.rows[0].is_object()) return std::nullopt;
  const auto& server = page.rows[0].get_object();
  std::string id = text_field(record, "id");
  std::string server_id = text_field(server, "id");
  // No rival, or the row itself, means the conflict lies elsewhere; single_upsert then treats the
  // failure like any other.
  if (server_id == id) return std::nullopt;
  std::string local_stamp = text_field(record, "updated_at");
  // The server's row must be strictly later to win; on equal stamps the local row stays.
  if (later(text_field(server, "updated_at"), local_stamp)) {
    run.local.with_lock([&] {
      auto handle = run.local.tables["repartos"];
      if (!still_as_read(handle.get(id), read.at(id))) return;
      // Removing one row and storing the other in a single transaction keeps the collection from
      // showing two splits or none.
      run.local.tables.transaction([&] {
        handle.remove(id);
        handle.put(incoming_record("repartos", server));
      });
    });
    return Outcome::replaced;
  }
  // The rival must give up its origin before the upsert below, which would otherwise hit the same
  // conflict again. Its own id as origen_id keeps it apart from other retired rows. The stamp used
  // is not earlier than the row's own, since the later case has returned above.
  run.rest.patch("repartos", server_id,
                 {{"origen_id", server_id}, {"monto", "0.00"}, {"updated_at", local_stamp}});
  // The tombstone makes other devices drop the retired row; add_tombstones expects the lock, so it
  // is taken just for this step.
  run.local.with_lock([&] { add_tombstones(run.local, {{"repartos", server_id, {}}}); });
  try {
    run.rest.upsert("repartos", payload);
    return Outcome::sent;
  } catch (const SyncFailure& failure) {
    if (failure.kind() != FailureKind::server || !is_data_rejection(failure.error())) throw;
    refuse(run, "repartos", id, failure.error());
    return Outcome::refused;
  }
}

// Sends one row and sorts out its failure. Failures that are not the server's answer go on to the
// caller, a duplicate split gets its own treatment, and a rejection of the data is recorded for
// this row alone.
Outcome single_upsert(RunContext& run, std::string_view table, const boost::json::object& record,
                      const boost::json::object& payload, const ReadVersions& read) {
  try {
    run.rest.upsert(table, payload);
    return Outcome::sent;
  } catch (const SyncFailure& failure) {
    if (failure.kind() != FailureKind::server) throw;
    // 23505 is PostgreSQL's code for a violated unique constraint.
    if (table == "repartos" && failure.error().code == "23505")
      if (auto outcome = split_row_conflict(run, record, payload, read)) return *outcome;
    if (!is_data_rejection(failure.error())) throw;
    refuse(run, table, text_field(record, "id"), failure.error());
    return Outcome::refused;
  }
}

using Pair = std::pair<boost::json::object, boost::json::object>;  // record, payload

// Groups the payloads by their set of field names, so that the rows of one batch share the same
// columns, then cuts each group: 450 rows with equal fields give batches of 200, 200 and 50. The
// batches point into pairs, which must stay unchanged while they are used.
std::vector<std::vector<const Pair*>> batches_by_fields(const std::vector<Pair>& pairs) {
  std::vector<std::vector<const Pair*>> groups;
  std::map<std::string, std::size_t> group_of;
  for (const auto& pair : pairs) {
    std::vector<std::string> names;
    for (const auto& field : pair.second) names.emplace_back(field.key());
    std::sort(names.begin(), names.end());
    std::string signature;
    // The comma keeps different sets apart: ab and c give ab,c, while a and bc give a,bc,.
    for (const auto& name : names) signature += name + ",";
    // groups.size() is the index the new group will have; for a known signature try_emplace leaves
    // the stored index alone.
    auto [found, fresh] = group_of.try_emplace(signature, groups.size());
    if (fresh) groups.emplace_back();
    groups[found->second].push_back(&pair);
  }
  std::vector<std::vector<const Pair*>> batches;
  for (const auto& group : groups)
    for (std::size_t at = 0; at < group.size(); at += kBatch)
      batches.emplace_back(group.begin() + at, group.begin() + std::min(group.size(), at + kBatch));
  return batches;
}

}  // namespace

// Compares each pending record with the server's version, takes the newer server rows, sends the
// rest in batches and finally marks what arrived as synced. The lock is held only for the local
// steps, never during a request.
void push_table(RunContext& run, std::string_view table) {
  Pending pending = pending_records(run, table);
  if (pending.records.empty()) return;
  run.progress.to_send += pending.records.size();
  std::vector<std::string> ids;
  for (const auto& record : pending.records) ids.push_back(text_field(record, "id"));
  auto server = server_versions(run, table, ids);

  std::string now = run.local.now_stamp();
  std::vector<std::string> take;
  std::vector<Pair> send;
  for (auto& record : pending.records) {
    std::string id = text_field(record, "id");
    const Version& local = pending.read.at(id);
    auto found = server.find(id);
    Version remote = found == server.end() ? Version{} : found->second;
    switch (outgoing_decision(table, local, remote)) {
      case Outgoing::tomar:
        take.push_back(id);
        break;
      case Outgoing::subir_marcando:
        record["updated_at"] = now;
        [[fallthrough]];
      case Outgoing::subir: {
        // The payload is built after the new stamp is set, so it carries it, and before the record
        // is moved away on the next line.
        boost::json::object payload = outgoing_payload(table, record);
        send.emplace_back(std::move(record), std::move(payload));
        break;
      }
    }
  }
  take_server_rows(run, table, take, pending.read);

  std::vector<boost::json::object> sent;
  for (const auto& batch : batches_by_fields(send)) {
    boost::json::array rows;
    for (const Pair* pair : batch) rows.push_back(pair->second);
    try {
      run.rest.upsert(table, rows);
      for (const Pair* pair : batch) sent.push_back(pair->first);
    } catch (const SyncFailure& failure) {
      if (failure.kind() != FailureKind::server || !is_data_rejection(failure.error())) throw;
      // One bad row makes the whole batch fail, so its rows are sent again one by one; only the
      // rows at fault are then refused and the others still get through.
      for (const Pair* pair : batch)
        if (single_upsert(run, table, pair->first, pair->second, pending.read) == Outcome::sent)
          sent.push_back(pair->first);
    }
    run.progress.sent += batch.size();
  }
  for (auto& record : sent) record["sync_state"] = "synced";
  // The guard compares with the versions first read, as a new stamp from subir_marcando exists
  // only in the copy until now. A record edited during the upload therefore stays pending. A
  // failure thrown earlier skips this step, and records already sent go out again in the next
  // push.
  run.local.with_lock([&] {
    run.local.tables.transaction(
        [&] { guarded_write(run.local.tables[table], pending.read, sent); });
  });
}

}  // namespace quelvo::sync
