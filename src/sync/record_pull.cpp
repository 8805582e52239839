// Pull of one record table: rows received since the cursor when the server stamps receptions,
// else a comparison of the server's small index with the local records; only rows that differ
// are fetched, unless so many differ that one full read is cheaper. Each page is decided and
// written under the lock in one go, so a record changed meanwhile keeps its pending version.
#include <algorithm>
#include <unordered_set>

#include "sync/deletion_list.h"
#include "sync/moments.h"
#include "sync/record_exchange.h"
#include "sync/shared_documents.h"

namespace quelvo::sync {
namespace {

constexpr std::size_t kIdsPerQuery = 100;

struct PullState {
  std::unordered_set<std::string> deleted;
  std::optional<std::int64_t> latest_reception;
  std::string now;

  void saw(const boost::json::object& row) {
    const auto* received = row.if_contains("recibido");
    if (!received || !received->is_string()) return;
    if (auto moment = read_moment(received->get_string()))
      if (!latest_reception || *moment > *latest_reception) latest_reception = moment;
  }
};

// A received row with what its decision needs, made ready to store before the lock is taken.
struct Received {
  std::string id;
  Version server;
  store::PreparedRow prepared;
};

// Calls visit(id, the server's version, row) for each received row with an id that was not
// deleted on this device.
template <typename F>
void for_each_received(PullState& state, const boost::json::array& rows, F&& visit) {
  for (const auto& value : rows) {
    if (!value.is_object()) continue;
    const auto& row = value.get_object();
    state.saw(row);
    std::string id = text_field(row, "id");
    if (id.empty() || state.deleted.contains(id)) continue;
    visit(std::move(id),
          Version{true, "", text_field(row, "updated_at"), text_field(row, "estado")}, row);
  }
}

void take_rows(RunContext& run, std::string_view table, PullState& state,
               const boost::json::array& rows) {
  auto handle = run.local.tables[table];
  std::vector<Received> received;
  received.reserve(rows.size());
  for_each_received(state, rows, [&](std::string id, Version server, const auto& row) {
    received.push_back(
        {std::move(id), std::move(server), handle.prepare(incoming_record(table, row))});
  });
  // Under the lock only the decisions against the records as they are now, and the write.
  run.local.with_lock([&] {
    std::vector<store::PreparedRow> collected;
    for (auto& one : received) {
      const store::Row* current = handle.get(one.id);
      switch (incoming_decision(table, one.server, version_of(current))) {
        case Incoming::tomar:
          collected.push_back(std::move(one.prepared));
          break;
        case Incoming::reenviar: {
          boost::json::object again = current->to_object();
          again["updated_at"] = state.now;
          again["sync_state"] = "update";
          collected.push_back(handle.prepare(again));
          break;
        }
        case Incoming::dejar:
          break;
      }
    }
    if (!collected.empty())
      run.local.tables.transaction([&] { handle.bulk_put(std::move(collected)); });
  });
  run.progress.received += rows.size();
}

void read_all(RunContext& run, std::string_view table, PullState& state, Query query) {
  query.add("select", "*").add("order", "id.asc");
  paged_read(run.rest, table, query, [&](const boost::json::array& rows, auto total) {
    if (total)
      run.progress.to_receive.store(std::max<std::uint64_t>(run.progress.to_receive, *total));
    take_rows(run, table, state, rows);
  });
}

// The ids whose server version would change the local record, from the server's index.
std::vector<std::string> differing_ids(RunContext& run, std::string_view table, PullState& state,
                                       bool reception, std::size_t& index_rows) {
  std::string columns = "id,updated_at";
  if (table == "preventas") columns += ",estado";
  if (reception) columns += ",recibido";
  Query query;
  query.add("select", columns).add("order", "id.asc");
  std::vector<std::string> ids;
  paged_read(run.rest, table, query, [&](const boost::json::array& rows, auto) {
    index_rows += rows.size();
    run.local.with_lock([&] {
      auto handle = run.local.tables[table];
      for_each_received(state, rows, [&](std::string id, const Version& server, const auto&) {
        if (incoming_decision(table, server, version_of(handle.get(id))) != Incoming::dejar)
          ids.push_back(std::move(id));
      });
    });
  });
  return ids;
}

}  // namespace

std::optional<std::int64_t> pull_table(RunContext& run, std::string_view table,
                                       const PullOptions& options) {
  PullState state;
  bool empty = false;
  run.local.with_lock([&] {
    state.deleted = deleted_ids_of(run.local, table);
    empty = run.local.tables[table].count() == 0;
  });
  state.now = run.local.now_stamp();

  if (empty) {
    read_all(run, table, state, {});
  } else if (options.reception && !options.cursor.empty() && !options.review_due) {
    read_all(run, table, state, Query().add("recibido", "gt." + options.cursor));
  } else {
    std::size_t index_rows = 0;
    std::vector<std::string> ids = differing_ids(run, table, state, options.reception, index_rows);
    if (ids.size() > std::max<std::size_t>(200, index_rows * 3 / 10)) {
      read_all(run, table, state, {});
    } else {
      run.progress.to_receive += ids.size();
      for (std::size_t at = 0; at < ids.size(); at += kIdsPerQuery) {
        std::vector<std::string> chunk(ids.begin() + at,
                                       ids.begin() + std::min(ids.size(), at + kIdsPerQuery));
        Page page = run.rest.get(table, Query().add("select", "*").add("id", in_list(chunk)));
        take_rows(run, table, state, page.rows);
      }
    }
  }

  run.local.with_lock([&] {
    auto handle = run.local.tables[table];
    std::vector<std::string> removed;
    for (const auto& id : state.deleted)
      if (handle.get(id)) removed.push_back(id);
    if (!removed.empty()) handle.bulk_delete(removed);
  });
  return state.latest_reception;
}

}  // namespace quelvo::sync
