/*
 * Holds the program's running state over the table store: the signed-in user, the connection and
 * window flags, the save flags and the figures kept from the tables. Reads go straight to the
 * tables, and a table change comes back through the subscription made in the constructor, which is
 * how a new users document reaches the signed-in user. Start, regained connection, return to view
 * and the periodic call all ask for a sync through one function, which uses either the security
 * copy or the trigger's worker thread. Changes to the users document are followed only once the
 * start sequence has set the ready flag.
 */
#include "shell/store/app_store.h"

#include <boost/json/serialize.hpp>

#include "access/action_checks.h"
#include "access/roles.h"
#include "access/users.h"
#include "backup/backup_state.h"
#include "domain/ids.h"
#include "store/opening/opening_defaults.h"
#include "sync/pending_deletions.h"
#include "sync/server_settings.h"

namespace quelvo::shell {

namespace {
// The four entries that carry the signed-in user across restarts; load_signed_in_user, sign_in and
// sign_out must keep using the same set.
constexpr const char* kRolKey = "quelvo_rol";
constexpr const char* kUsuarioIdKey = "quelvo_usuario_id";
constexpr const char* kUsuarioNombreKey = "quelvo_usuario_nombre";
constexpr const char* kAreasKey = "quelvo_areas";

const store::FieldKey kSyncState("sync_state");
}  // namespace

// ---- save locks ---------------------------------------------------------------------------------

SaveLock::SaveLock(AppStore& store, SaveKind kind) : store_(store), kind_(kind) {
  // The kind's numeric value is the index into the six flags, so a seventh SaveKind needs a longer
  // save_flags_ array.
  store_.save_flags_[static_cast<std::size_t>(kind_)] = true;
}
SaveLock::~SaveLock() { store_.save_flags_[static_cast<std::size_t>(kind_)] = false; }

std::optional<SaveLock> AppStore::take_save_lock(SaveKind kind) {
  if (save_flags_[static_cast<std::size_t>(kind)]) return std::nullopt;
  // Built in place because SaveLock can be neither copied nor moved. A temporary lock would also
  // clear the flag again in its destructor.
  return std::optional<SaveLock>(std::in_place, *this, kind);
}

// ---- life ---------------------------------------------------------------------------------------

AppStore::AppStore(store::TableStore& tables, store::Preferences& preferences, Clock clock)
    : tables_(tables),
      preferences_(preferences),
      clock_(std::move(clock)),
      balances_(tables),
      debts_(tables),
      customers_by_name_(tables, "clientes", "nombre") {
  // The body is looked up on each run, not captured here, so set_sync_body may come after
  // construction. Until then a run does nothing and answers ok.
  sync_ = std::make_unique<SyncTrigger>([this] {
    return sync_body_ ? sync_body_() : SyncResult{{"ok", true}};
  });
  stop_listening_ = tables_.subscribe([this] { on_change(); });
}

AppStore::~AppStore() {
  // The worker is joined first, since a run may still be using this store. The subscription ends
  // next, so no change notice reaches a store that is half destroyed.
  sync_.reset();
  stop_listening_();
  backup::forget_backup_state(*this);
}

void AppStore::set_sync_body(SyncTrigger::Body body) { sync_body_ = std::move(body); }

void AppStore::start() {
  try {
    store::run_opening_defaults(tables_, store::built_in_digests());
  } catch (const std::exception&) {
    // The start goes on: what the defaults could not write is written on the next start.
  }
  try {
    sync::apply_factory_server(preferences_);
  } catch (const std::exception&) {
    // Preferences that cannot be written: the factory server is still in force for this start.
  }
  // Read after the factory server is applied, so a server set just above already counts for the
  // first sync below.
  nube_ = sync::settings_in_force(preferences_).has_value();
  boost::json::object users = document_object("usuarios");
  // The result of the write is ignored, so a failed repair does not stop the start. The local copy
  // of users keeps its unrepaired form and serves below only to tell whether there are users.
  if (auto repaired = access::stamp_repair(users, now_stamp())) {
    write([&] { tables_["meta"].put(*repaired); });
  }
  load_signed_in_user();
  // Without a server, unsent records still lead here, because sincronizar can then ask for a
  // security copy.
  if (online_ && (nube_ || pendientes() > 0)) {
    auto run = sincronizar();
    // Only a device with no users waits for the run. Otherwise the start goes on while the run
    // works in the background.
    if (access::users_of(users).empty()) wait_for(run);
  }
  users_seen_ = document("usuarios") ? *document("usuarios") : store::Row();
  ready_ = true;
  // While ready_ was false, on_change left the signed-in user alone. This call catches up with
  // whatever the first sync changed in the users document.
  follow_users_document();
}

// ---- live values
// ----------------------------------------------------------------------------------

const store::Row* AppStore::config() const { return tables_["config"].get(1); }

const domain::KeptBalances& AppStore::balances() const {
  // The kept figures are returned without touching a row, so their source tables are noted as read
  // by hand. The list must match the tables the balances are kept from.
  for (std::string_view table : {"repartos", "movimientos", "compras"}) store::note_reading(table);
  return balances_;
}

const domain::KeptDebts& AppStore::debts() const {
  for (std::string_view table : {"entregas", "cobros"}) store::note_reading(table);
  return debts_;
}

const domain::KeptNameOrder& AppStore::customers_by_name() const {
  store::note_reading("clientes");
  return customers_by_name_;
}

const store::Row* AppStore::document(std::string_view key) const {
  return tables_["meta"].get(key);
}

boost::json::object AppStore::document_object(std::string_view key) const {
  const store::Row* row = document(key);
  return row ? row->to_object() : boost::json::object();
}

// Adds the pending deletions to the unsent rows of the eight record tables. Unsent shared
// documents in meta are not counted.
std::size_t AppStore::pendientes() const {
  std::size_t count = sync::pending_deletions_count(tables_);
  for (std::string_view table : kRecordTables) count += tables_[table].unsent_count();
  return count;
}

// The first case that applies wins: no server, offline, rejected records, unsent records, then the
// last run's error. With 1 rejected and 3 pending records, only the rejected one is mentioned.
ConnectionNotice AppStore::connection_notice() const {
  if (!nube_) return {"Los datos se encuentran únicamente en este dispositivo.", "local"};
  if (!online_)
    return {
        "Sin conexión. Lo registrado permanece en este dispositivo. Con señal, use Actualizar "
        "datos.",
        "warn"};
  boost::json::object status = document_object("sync_status");
  const boost::json::value* rejected = status.if_contains("rechazados");
  // A missing status document, or a rechazados that is not an array, counts as zero rejected.
  std::size_t rejected_count = rejected && rejected->is_array() ? rejected->get_array().size() : 0;
  if (rejected_count > 0) {
    std::string what = rejected_count == 1
                           ? "Un registro no se pudo enviar"
                           : std::to_string(rejected_count) + " registros no se pudieron enviar";
    return {what + " al servidor. Quedan guardados en este dispositivo. Avise al desarrollador.",
            "warn"};
  }
  std::size_t pending = pendientes();
  if (pending == 1) return {"Hay 1 registro pendiente de sincronización.", "warn"};
  if (pending > 1)
    return {"Hay " + std::to_string(pending) + " registros pendientes de sincronización.", "warn"};
  const boost::json::value* ok = status.if_contains("ok");
  const boost::json::value* error = status.if_contains("error");
  // Only an explicit ok of false is a failure; before any status is written there is nothing to
  // report.
  bool failed = ok && ok->is_bool() && !ok->get_bool();
  if (failed && error && error->is_string() && !error->get_string().empty())
    return {std::string(error->get_string()), "warn"};
  return {"", "ok"};
}

// ---- action helpers
// -------------------------------------------------------------------------------

std::string AppStore::now_stamp() const { return domain::time_stamp(clock_()); }

std::int64_t AppStore::now_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

std::optional<std::string> AppStore::refusal(std::string_view action) const {
  return access::refusal_for(action, user_);
}

boost::json::object AppStore::marked(boost::json::object record, const store::Row* previous) const {
  // A record stays an insert until its stored row carries another state. Created and then edited
  // twice before being sent, it is still insert; edited after its state has moved on, it becomes
  // update.
  bool still_new = previous == nullptr || (*previous)[kSyncState].str() == "insert";
  record["updated_at"] = now_stamp();
  record["sync_state"] = still_new ? "insert" : "update";
  return record;
}

boost::json::object AppStore::marked_document(boost::json::object document) const {
  document["updated_at"] = now_stamp();
  // Shared documents have no insert state, so even the first write of one is marked update.
  document["sync_state"] = "update";
  return document;
}

void AppStore::queue_pending_deletions(
    const std::vector<std::pair<std::string, std::string>>& items) {
  sync::queue_pending_deletions(tables_, items);
}

std::shared_future<SyncResult> AppStore::sincronizar() {
  // Without a server the trigger writes a security copy instead, once the copies run.
  if (!nube_ && backup::request_security_copy(*this)) {
    std::promise<SyncResult> done;
    done.set_value({{"ok", true}});
    return done.get_future().share();
  }
  // After stop_sync there is no worker. The caller still gets a valid future, already answered
  // with ok false, so waiting on it returns at once.
  if (!sync_) {
    std::promise<SyncResult> closed;
    closed.set_value({{"ok", false}, {"error", "El programa se cerró."}});
    return closed.get_future().share();
  }
  return sync_->trigger();
}

// Other calls may change the store while the lock is released, so rows and pointers read before
// the wait must be read again after it. With no release function set, the wait keeps whatever lock
// the caller holds.
SyncResult AppStore::wait_for(const std::shared_future<SyncResult>& run) {
  if (unlocked_)
    unlocked_([&] { run.wait(); });
  else
    run.wait();
  return run.get();
}

// Only a StoreError becomes a failed result; another exception thrown by the work passes through
// to the caller.
ActionResult AppStore::write(const std::function<void()>& work) {
  try {
    tables_.transaction(work);
    return ActionResult::success();
  } catch (const store::StoreError& error) {
    return ActionResult::failure(std::string("No se pudo guardar: ") + error.what());
  }
}

// ---- the signed-in user
// ---------------------------------------------------------------------------

void AppStore::load_signed_in_user() {
  // A missing preference is read as an empty string, and an empty rol means nobody is signed in.
  auto entry = [&](const char* key) { return preferences_.get(key).value_or(""); };
  user_ = access::restored_signed_in_user(entry(kRolKey), entry(kUsuarioIdKey),
                                          entry(kUsuarioNombreKey), entry(kAreasKey));
}

void AppStore::sign_in(const access::SignedInUser& user) {
  boost::json::array areas;
  for (const auto& area : user.areas) areas.emplace_back(area);
  preferences_.set(kRolKey, user.rol);
  preferences_.set(kUsuarioIdKey, user.usuario_id);
  preferences_.set(kUsuarioNombreKey, user.usuario_nombre);
  // The list goes into one preference as JSON text: areas a and b are kept as ["a","b"].
  preferences_.set(kAreasKey, boost::json::serialize(areas));
  user_ = user;
}

void AppStore::sign_out() {
  for (const char* key : {kRolKey, kUsuarioIdKey, kUsuarioNombreKey, kAreasKey})
    preferences_.remove(key);
  user_ = {};
}

void AppStore::set_online(bool online) {
  // Only the change from offline to online starts a sync. As the store begins online, a first call
  // with true starts nothing.
  bool came_online = online && !online_;
  online_ = online;
  if (came_online && (nube_ || pendientes() > 0)) sincronizar();
}

void AppStore::set_visible(bool visible) {
  // Repeated reports of a visible window start nothing; it must have been hidden before.
  bool came_into_view = visible && !visible_;
  visible_ = visible;
  if (came_into_view && online_ && nube_) sincronizar();
}

void AppStore::periodic_sync() {
  if (visible_ && online_ && nube_ && incremental_reception_) sincronizar();
}

// Another device (or this one) changed the users document: a user given leave or removed is
// signed out, a new role or name takes effect at once.
void AppStore::follow_users_document() {
  // Before the start ends, or with nobody signed in, there is no user to compare with the
  // document.
  if (!ready_ || !signed_in()) return;
  std::vector<access::User> users = access::users_of(document_object("usuarios"));
  access::FollowDecision decision = access::follow_users_document(users, user_);
  if (decision.follow == access::Follow::sign_out) {
    sign_out();
  } else if (decision.follow == access::Follow::update && decision.user != user_) {
    // Signing in again rewrites the four preferences, so it is done only when the user really
    // differs.
    sign_in(decision.user);
  }
}

void AppStore::on_change() {
  const store::Row* users = document("usuarios");
  store::Row current = users ? *users : store::Row();
  // Changes that leave the users document as last seen stop here, without parsing the user list. A
  // missing document is compared as an empty row.
  if (current.root().data() == users_seen_.root().data()) return;
  users_seen_ = current;
  follow_users_document();
}

}  // namespace quelvo::shell
