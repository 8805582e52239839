#pragma once
// The application store: the one holder of state and the only writer of business records. Live
// values are read straight from the table store's mirror; actions (free functions over the store,
// in the folders of their subsystems) follow one pattern: save lock, permission, checks, fresh
// reads, one transaction of writes, pending deletions, sync trigger.
//
// Not thread-safe by itself: the application calls it under its one mutex.
#include <array>
#include <boost/json/object.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/signed_in_user.h"
#include "domain/kept_name_order.h"
#include "domain/money/kept_balances.h"
#include "domain/money/kept_debts.h"
#include "shell/store/action_result.h"
#include "shell/store/sync_trigger.h"
#include "store/preferences.h"
#include "store/table_store.h"

namespace quelvo::shell {

using Clock = std::function<std::chrono::system_clock::time_point()>;

inline constexpr std::array<std::string_view, 8> kRecordTables = {
    "clientes", "entregas",    "cobros",       "repartos",
    "compras",  "movimientos", "comprobantes", "preventas"};

enum class SaveKind { entrega, cobro, compra, movimiento, comprobante, preventa };

class AppStore;

// Holds one of the six save flags for as long as it lives.
class SaveLock {
 public:
  SaveLock(AppStore& store, SaveKind kind);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  AppStore& store_;
  SaveKind kind_;
};

struct ConnectionNotice {
  std::string text;
  std::string tone;  // ok, local, warn
};

class AppStore {
 public:
  AppStore(store::TableStore& tables, store::Preferences& preferences, Clock clock);
  ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  // The start sequence: opening defaults again, server setting, users stamp repair, first sync,
  // `ready`. Reads the signed-in user kept across restarts. When it must wait for the first sync
  // (no users yet), it waits with the application's lock released, since the run needs it.
  void start();

  // ---- state ----
  bool ready() const { return ready_; }
  bool online() const { return online_; }
  bool nube() const { return nube_; }
  bool consultando() const { return consultando_; }
  void set_consultando(bool value) { consultando_ = value; }
  const access::SignedInUser& user() const { return user_; }
  bool signed_in() const { return !user_.rol.empty(); }

  // ---- live values, read from the mirror ----
  store::TableStore& tables() { return tables_; }
  const store::Row* config() const;
  const store::Row* document(std::string_view key) const;
  boost::json::object document_object(std::string_view key) const;
  std::size_t pendientes() const;
  // The four account balances, kept as rows are written rather than added up on each read.
  // Reading a kept figure reads the tables it is kept from, for the screen that shows it.
  const domain::KeptBalances& balances() const;
  // Every customer's debt, kept the same way.
  const domain::KeptDebts& debts() const;
  // The customers in Spanish order of their names, sorted again only after they change.
  const domain::KeptNameOrder& customers_by_name() const;
  ConnectionNotice connection_notice() const;

  // ---- what actions use ----
  std::chrono::system_clock::time_point now() const { return clock_(); }
  std::string now_stamp() const;
  std::int64_t now_ms() const;
  store::Preferences& preferences() { return preferences_; }
  // Nothing when the flag is taken (a second save of the same kind while one runs).
  std::optional<SaveLock> take_save_lock(SaveKind kind);
  static constexpr std::string_view kBusy = "Aguarde un momento. Se está guardando.";
  // The refusal message of the action for the signed-in user, or nothing when allowed.
  std::optional<std::string> refusal(std::string_view action) const;
  // A record with `updated_at` now and `sync_state` by the change-marker rule.
  boost::json::object marked(boost::json::object record, const store::Row* previous) const;
  // A shared document with `updated_at` now and `sync_state` `update`.
  boost::json::object marked_document(boost::json::object document) const;
  // Adds removed records to the pending deletions, once each.
  void queue_pending_deletions(const std::vector<std::pair<std::string, std::string>>& items);
  // Starts a sync run without waiting (or joins the one waiting).
  std::shared_future<SyncResult> sincronizar();
  void set_sync_body(SyncTrigger::Body body);
  // Lets a run under way end and starts no other; call without the application's lock.
  void stop_sync() { sync_.reset(); }
  // Waits for a run with the application's lock released (the caller holds it), so the run can
  // take it for its writes meanwhile.
  SyncResult wait_for(const std::shared_future<SyncResult>& run);
  // How to release the application's lock while waiting; by default nothing is released.
  using Unlocked = std::function<void(const std::function<void()>&)>;
  void set_unlocked(Unlocked unlocked) { unlocked_ = std::move(unlocked); }
  // What a change of server needs of the sync engine: forgetting the REST client.
  void set_client_reset(std::function<void()> reset) { reset_client_ = std::move(reset); }
  void reset_client() {
    if (reset_client_) reset_client_();
  }
  void set_nube(bool nube) { nube_ = nube; }
  // While a run is under way: that it is syncing and, on a large exchange, how far it got.
  void set_progress_text(std::function<std::string()> text) { progress_text_ = std::move(text); }
  std::string sync_progress_text() const {
    return progress_text_ ? progress_text_() : std::string();
  }

  // ---- the signed-in user ----
  void sign_in(const access::SignedInUser& user);
  void sign_out();
  void set_online(bool online);
  void set_visible(bool visible);
  // Every two minutes: a sync when the window is visible, online, a server is configured and it
  // is known to hand out changes incrementally.
  void periodic_sync();
  void set_incremental_reception(bool supported) { incremental_reception_ = supported; }

  // Runs `work` in one transaction; a storage failure becomes a failed result with its text.
  ActionResult write(const std::function<void()>& work);

 private:
  friend class SaveLock;
  void on_change();
  void load_signed_in_user();
  void follow_users_document();

  store::TableStore& tables_;
  store::Preferences& preferences_;
  Clock clock_;
  domain::KeptBalances balances_;
  domain::KeptDebts debts_;
  domain::KeptNameOrder customers_by_name_;
  access::SignedInUser user_;
  bool ready_ = false;
  bool online_ = true;
  bool nube_ = false;
  bool consultando_ = false;
  bool visible_ = true;
  bool incremental_reception_ = false;
  std::array<bool, 6> save_flags_{};
  store::Row users_seen_;
  std::function<void()> stop_listening_;
  SyncTrigger::Body sync_body_;
  Unlocked unlocked_;
  std::function<void()> reset_client_;
  std::function<std::string()> progress_text_;
  std::unique_ptr<SyncTrigger> sync_;
};

}  // namespace quelvo::shell
