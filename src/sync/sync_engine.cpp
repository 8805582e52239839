/*
 * Runs one exchange with the server: local changes are pushed first, then settings, documents and
 * tables are pulled. If the documents announce another server, the run switches to it, marks the
 * local data to be sent again and makes a second pass. Local data is reached under the
 * application's lock, while mutex_ guards the cached client and the probe answers; neither is held
 * during the requests made here. The `meta` table carries the state between runs: pull cursors,
 * the last applied announcement and the status shown to the user.
 */
#include "sync/sync_engine.h"

#include <boost/json/serialize.hpp>

#include "sync/deletion_list.h"
#include "sync/document_exchange.h"
#include "sync/moments.h"
#include "sync/record_exchange.h"
#include "sync/shared_documents.h"
#include "sync/sync_failure.h"

namespace quelvo::sync {
namespace {

// In microseconds: cursors are set back 2 minutes, a review falls due after 12 hours, and an
// unchanged status is left alone for 10 minutes.
constexpr std::int64_t kCursorOverlapMicros = 120'000'000;
constexpr std::int64_t kReviewMicros = 43'200'000'000;
constexpr std::int64_t kStatusQuietMicros = 600'000'000;

std::int64_t now_micros(const LocalSide& local) {
  return std::chrono::duration_cast<std::chrono::microseconds>(local.clock().time_since_epoch())
      .count();
}

boost::json::object meta_document(LocalSide& local, std::string_view key) {
  const store::Row* row = local.tables["meta"].get(key);
  return row ? row->to_object() : boost::json::object();
}

// No value means the server cannot tell its time, and new_cursor then falls back to row stamps.
// Other failures, such as a lost connection, are passed on and end the run.
std::optional<std::int64_t> server_time(RestClient& rest) {
  try {
    boost::json::value answer = rest.rpc("hora_servidor");
    if (!answer.is_string()) return std::nullopt;
    return read_moment(answer.get_string());
  } catch (const SyncFailure& failure) {
    if (failure.kind() == FailureKind::server &&
        (is_data_rejection(failure.error()) || is_missing_feature(failure.error())))
      return std::nullopt;
    throw;
  }
}

std::string new_cursor(std::optional<std::int64_t> latest, std::optional<std::int64_t> server,
                       std::int64_t now) {
  if (server) return stamp_of_micros(*server - kCursorOverlapMicros);
  // Capped at this device's time, so a row stamped in the future cannot push the cursor past rows
  // still to come: latest 12:10 with now 12:00 gives 11:58. With neither time the result is empty
  // and the caller keeps the old cursor.
  if (latest) return stamp_of_micros(std::min(*latest, now) - kCursorOverlapMicros);
  return {};
}

}  // namespace

SyncEngine::SyncEngine(LocalSide local, std::function<bool()> online, RestOptions rest)
    : local_(std::move(local)), online_(std::move(online)), rest_options_(rest) {}

// Reuses the client until the address or the key changes. The settings are read before mutex_ is
// taken, so the two locks are never nested here, and the shared pointer keeps a client alive for
// its user after reset_client.
std::shared_ptr<RestClient> SyncEngine::client() {
  std::optional<ServerSettings> settings;
  local_.with_lock([&] { settings = settings_in_force(local_.preferences); });
  if (!settings) throw SyncFailure(FailureKind::bad_answer, {0, {}, "Sin servidor.", {}, {}});
  std::lock_guard lock(mutex_);
  std::string made_for = settings->url + "|" + settings->anon_key;
  if (!client_ || client_for_ != made_for) {
    client_ = std::make_shared<RestClient>(*settings, rest_options_);
    client_for_ = made_for;
  }
  return client_;
}

void SyncEngine::reset_client() {
  std::lock_guard lock(mutex_);
  client_.reset();
  client_for_.clear();
}

bool SyncEngine::probe_known() const {
  std::lock_guard lock(mutex_);
  // The part before "|" is the address, the key of probe_. After reset_client it is empty until
  // client() runs again.
  auto found = probe_.find(client_for_.substr(0, client_for_.find('|')));
  return found != probe_.end() && found->second;
}

bool SyncEngine::reception_probe(RestClient& rest) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = probe_.find(rest.settings().url); found != probe_.end()) return found->second;
  }
  // The request is made without mutex_, so probe_known does not wait for the network.
  bool stamps = true;
  try {
    rest.get("clientes", Query().add("select", "recibido").add("limit", "1"));
  } catch (const SyncFailure& failure) {
    const std::string& code = failure.error().code;
    // 42703 is PostgreSQL's undefined column and PGRST204 is PostgREST's unknown column; only
    // these prove that `recibido` is absent. Any other failure says nothing about it, so it is
    // rethrown and no answer is remembered.
    if (failure.kind() != FailureKind::server || (code != "42703" && code != "PGRST204")) throw;
    stamps = false;
  }
  std::lock_guard lock(mutex_);
  probe_[rest.settings().url] = stamps;
  return stamps;
}

boost::json::object SyncEngine::run() {
  bool online = local_.with_lock([&] { return online_ ? online_() : true; });
  if (!online) {
    std::string text = "Sin conexión. Se guarda en este dispositivo.";
    local_.with_lock([&] { write_sync_status(local_, false, text, {}); });
    return {{"ok", false}, {"offline", true}, {"error", text}};
  }
  bool configured =
      local_.with_lock([&] { return settings_in_force(local_.preferences).has_value(); });
  if (!configured) return {{"ok", true}, {"rechazados", boost::json::array()}};

  // Cleared before `running` is set, so progress_text does not start with the counts of the
  // previous run.
  progress_.sent = progress_.received = progress_.to_send = progress_.to_receive = 0;
  progress_.running = true;
  boost::json::array rechazados;
  try {
    std::shared_ptr<RestClient> rest = client();
    RunContext first{local_, *rest, progress_, rechazados};
    pass(first);
    // The new server may hold none of this device's data, hence the marking before the second
    // pass. There is no third: a server announced during the second pass waits for the next run.
    if (local_.with_lock([&] { return apply_shared_server(local_); })) {
      reset_client();
      local_.with_lock([&] { resend_everything(local_.tables, local_.now_stamp()); });
      rest = client();
      RunContext second{local_, *rest, progress_, rechazados};
      pass(second);
    }
    local_.with_lock([&] { write_sync_status(local_, true, "", rechazados); });
    progress_.running = false;
    return {{"ok", true}, {"rechazados", rechazados}};
  } catch (const std::exception& failure) {
    std::string text = sync_error_text(failure);
    local_.with_lock([&] { write_sync_status(local_, false, text, rechazados); });
    progress_.running = false;
    return {{"ok", false}, {"error", text}};
  }
}

void SyncEngine::pass(RunContext& run) {
  local_.with_lock([&] {
    local_.tables.transaction([&] {
      move_pending_deletions(local_);
      if (local_.tables["meta"].get("pending_pins")) local_.tables["meta"].remove("pending_pins");
    });
  });
  push_settings(run);
  for (std::string_view table : kSyncedTables) push_table(run, table);
  push_documents(run);
  pull_settings(run);
  pull_documents(run);
  pull_tables(run, reception_probe(run.rest));
}

void SyncEngine::pull_tables(RunContext& run, bool reception) {
  // Asked before the first table is pulled: a row that reaches the server during the pulls is then
  // later than the new cursor and is not skipped next time.
  std::optional<std::int64_t> time = reception ? server_time(run.rest) : std::nullopt;
  std::string url = run.rest.settings().url;
  boost::json::object cursors = local_.with_lock([&] { return meta_document(local_, "cursores"); });
  // Cursors belong to one server. For another address they start empty, and the empty `revisado`
  // makes a review due at once.
  if (text_field(cursors, "url") != url)
    cursors = {{"url", url}, {"tablas", boost::json::object()}, {"revisado", ""}};
  if (!cursors.contains("tablas") || !cursors["tablas"].is_object())
    cursors["tablas"] = boost::json::object();
  std::int64_t now = now_micros(local_);
  auto reviewed = read_moment(text_field(cursors, "revisado"));
  bool review_due = !reviewed || now - *reviewed > kReviewMicros;
  // A reference into `cursors`: adding a key to `cursors` during the loop could move its contents
  // and leave this dangling.
  auto& tables = cursors["tablas"].as_object();
  for (std::string_view table : kSyncedTables) {
    PullOptions options{reception, text_field(tables, table), review_due};
    auto latest = pull_table(run, table, options);
    if (!reception) continue;
    std::string cursor = new_cursor(latest, time, now_micros(local_));
    if (!cursor.empty()) tables[table] = cursor;
  }
  if (review_due) cursors["revisado"] = local_.now_stamp();
  cursors["key"] = "cursores";
  // Stored once, after every table: if a pull throws, the old cursors and review time remain and
  // the next run repeats the work.
  local_.with_lock([&] { local_.tables["meta"].put(cursors); });
}

std::string progress_text(const SyncProgress& progress) {
  if (!progress.running) return {};
  // Read once, so the threshold and the text use the same totals. With 700 to send and 400 to
  // receive the counts are shown, and 705 sent would read "700 de 700".
  std::uint64_t to_send = progress.to_send, to_receive = progress.to_receive;
  if (to_send + to_receive < 1000) return "Sincronizando…";
  auto count = [](std::uint64_t done, std::uint64_t total) {
    return std::to_string(std::min(done, total)) + " de " + std::to_string(total);
  };
  return "Sincronizando… Enviados " + count(progress.sent, to_send) + ", recibidos " +
         count(progress.received, to_receive) + ".";
}

void resend_everything(store::TableStore& tables, const std::string& now) {
  tables.transaction([&] {
    for (std::string_view key : kSharedDocuments) {
      const store::Row* row = tables["meta"].get(key);
      if (!row) continue;
      boost::json::object document = row->to_object();
      if (text_field(document, "updated_at").empty()) document["updated_at"] = now;
      document["sync_state"] = "update";
      tables["meta"].put(document);
    }
    for (std::string_view table : kSyncedTables) {
      auto handle = tables[table];
      std::vector<boost::json::object> marked;
      handle.for_each([&](const store::Row& row) {
        // Already waiting to be sent as new; marking it `update` would lose that.
        if (version_of(&row).sync_state == "insert") return;
        boost::json::object record = row.to_object();
        record["sync_state"] = "update";
        marked.push_back(std::move(record));
      });
      // Written after the walk, so the table does not change while for_each goes through it.
      if (!marked.empty()) handle.bulk_put(marked);
    }
  });
}

bool apply_shared_server(LocalSide& local) {
  boost::json::object shared = meta_document(local, "servidor");
  auto announced = acceptable_server(text_field(shared, "url"), text_field(shared, "anonKey"));
  if (!announced) return false;
  auto current = settings_in_force(local.preferences);
  if (current && current->url == announced->url && current->anon_key == announced->anon_key)
    return false;
  std::string stamp = text_field(shared, "updated_at");
  std::string applied = text_field(meta_document(local, "servidor_local"), "updated_at");
  // Keeps an announcement from being applied twice. If one stamped 10:00 was applied and the user
  // then chose another server, the stamps are equal and the choice stands; one stamped 11:00
  // switches again. When either stamp is missing, the announcement is applied.
  if (!stamp.empty() && !applied.empty() && compare_moments(applied, stamp) >= 0) return false;
  store_settings(local.preferences, announced->url, announced->anon_key);
  local.tables["meta"].put(
      {{"key", "servidor_local"}, {"updated_at", stamp.empty() ? local.now_stamp() : stamp}});
  return true;
}

void write_sync_status(LocalSide& local, bool ok, std::string_view error,
                       const boost::json::array& rechazados) {
  boost::json::array kept;
  for (std::size_t i = 0; i < rechazados.size() && i < 20; ++i) kept.push_back(rechazados[i]);
  boost::json::object stored = meta_document(local, "sync_status");
  const auto* stored_ok = stored.if_contains("ok");
  const auto* stored_list = stored.if_contains("rechazados");
  std::string stored_refused =
      stored_list ? boost::json::serialize(*stored_list) : std::string("[]");
  auto at = read_moment(text_field(stored, "at"));
  // Compared with the list cut to 20, since that is what was stored: 25 refusals compared in full
  // would never match. A missing or unreadable `at` forces a write.
  bool unchanged = stored_ok && stored_ok->is_bool() && stored_ok->get_bool() == ok &&
                   text_field(stored, "error") == error &&
                   stored_refused == boost::json::serialize(kept) && at &&
                   now_micros(local) - *at < kStatusQuietMicros;
  if (unchanged) return;
  local.tables["meta"].put({{"key", "sync_status"},
                            {"ok", ok},
                            {"at", local.now_stamp()},
                            {"error", error},
                            {"rechazados", std::move(kept)}});
}

}  // namespace quelvo::sync
