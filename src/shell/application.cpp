/*
 * Runs the program around one shared `State`: it opens the data, builds the store with its sync
 * engine and security copies, renders routes, handles events and counts changes. `boot` takes the
 * phase from loading to ready or failed, and until it is ready events do nothing and screens show
 * a fixed text. An event changes the store or the window's session under `mutex`, then the route
 * is rendered again under a new hold of it. Waits for ARCA, a sync, a file dialog or the reading
 * of a backup happen with the mutex free. Each change also raises a counter on which other threads
 * can wait.
 */
#include "shell/application.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "backup/backup_document.h"
#include "backup/backup_reader.h"
#include "backup/backup_state.h"
#include "backup/copy_actions.h"
#include "backup/data_controls.h"
#include "backup/restore.h"
#include "backup/security_copies.h"
#include "backup/update_notice.h"
#include "shell/actions/invoicing_access.h"
#include "shell/router.h"
#include "shell/store/app_store.h"
#include "shell/window_session.h"
#include "store/opening/opening_defaults.h"
#include "store/preferences.h"
#include "store/table_store.h"
#include "sync/sync_engine.h"
#include "ui/html.h"

namespace quelvo::shell {

// Set once by `boot`, under the mutex, and never moved back.
enum class Phase { loading, ready, failed };

namespace {
// An answer that only shows a screen, with no change of route; it passes on which tables the
// screen read.
EventAnswer showing(View view) {
  EventAnswer answer;
  answer.html = std::move(view.html);
  answer.read = view.read;
  return answer;
}
}  // namespace

// Screens, events and actions run under `mutex`. Change notifications only touch the counter,
// which has a lock of its own, so a write made under `mutex` can announce itself at once.
struct Application::State {
  // `preferences` takes its folder from `database_file`, so that member has to stay declared
  // before it.
  State(std::filesystem::path file, HostServices services)
      : database_file(std::move(file)),
        host(std::move(services)),
        preferences(database_file.parent_path()) {}

  std::filesystem::path database_file;
  HostServices host;
  std::mutex mutex;
  Phase phase = Phase::loading;
  store::TableStore tables;
  store::Preferences preferences;
  std::unique_ptr<sync::SyncEngine> engine;
  // The sync engine holds a pointer to this as its abort flag; atomic because it is set without
  // the mutex.
  std::atomic<bool> closing{false};
  std::unique_ptr<AppStore> store;
  std::unique_ptr<backup::SecurityCopies> copies;
  WindowSessions windows;
  Router router;
  // Empty when opening failed, so it is tested before it is called.
  std::function<void()> stop_listening;

  std::mutex changes_mutex;
  std::condition_variable changed;
  // Guarded by `changes_mutex`, and it only grows.
  std::uint64_t changes = 0;
  // The tables each of the latest changes wrote, change `n` at n % size.
  std::array<store::TableSet, 64> recent_changes{};

  void tick_every_two_minutes(std::stop_token stop);
  // Declared last because the thread starts during construction and uses the mutex and the store
  // above it.
  std::jthread ticker{[this](std::stop_token stop) { tick_every_two_minutes(stop); }};

  void make_store();

  // A change that is not a write of tables may alter any screen.
  void announce_change(store::TableSet tables = store::TableSet::all()) {
    {
      std::lock_guard lock(changes_mutex);
      ++changes;
      recent_changes[changes % recent_changes.size()] = tables;
    }
    // Called after the lock is released, so a woken thread does not have to wait for it again.
    changed.notify_all();
  }
};

namespace {

// An action waiting for ARCA runs under the store's mutex; the wait itself must not hold it, so
// screens keep rendering and sync keeps writing meanwhile. The action's save lock keeps a second
// voucher operation out.
invoicing::ArcaRelay released_while_waiting(std::mutex& mutex, invoicing::ArcaRelay relay) {
  // No relay stays no relay, rather than becoming a wrapper that fails when called.
  if (!relay) return {};
  return [&mutex, relay = std::move(relay)](std::string_view url, std::string_view body,
                                            std::string_view action) {
    // The calling thread must hold the mutex at this point.
    mutex.unlock();
    struct Relock {
      // As a destructor it takes the mutex back when the relay throws as well, so the action above
      // always resumes with the lock it expects.
      std::mutex& mutex;
      ~Relock() { mutex.lock(); }
    } relock{mutex};
    return relay(url, body, action);
  };
}

}  // namespace

Application::Application(std::filesystem::path database_file, HostServices host)
    : state_(std::make_unique<State>(std::move(database_file), std::move(host))) {}

Application::~Application() {
  // The ticker takes the mutex for its work, so it is joined before this thread takes it; the
  // other order could wait forever.
  state_->ticker.request_stop();
  state_->ticker.join();
  // A run under way takes the lock for its writes: it is aborted and let end first. So does a
  // security copy under way.
  state_->closing = true;
  if (state_->store) state_->store->stop_sync();
  if (state_->copies) state_->copies->stop();
  std::lock_guard lock(state_->mutex);
  if (state_->store) detach_invoicing(*state_->store);
  // The copies were built on the store and must go before it.
  state_->copies.reset();
  state_->store.reset();
  if (state_->stop_listening) state_->stop_listening();
}

void Application::boot() {
  // Opening may take a while on years of data; nothing reads the store until the phase says it
  // is ready, so the loading screen keeps rendering meanwhile.
  try {
    state_->tables.abrir(state_->database_file);
    // Inside the `try`, so a failure in the defaults counts as a failure to open.
    store::run_opening_defaults(state_->tables, store::built_in_digests());
  } catch (const std::exception& error) {
    std::cerr << "No se pudo abrir los datos de Quelvo: " << error.what() << '\n';
    std::lock_guard lock(state_->mutex);
    state_->phase = Phase::failed;
    // Announcing with the mutex held is allowed, because the counter has its own lock.
    state_->announce_change();
    return;
  }
  {
    std::lock_guard lock(state_->mutex);
    // Following starts after the defaults have run, so their writes are not announced one by one.
    state_->stop_listening = state_->tables.follow_changes(
        [state = state_.get()](store::TableSet tables) { state->announce_change(tables); });
    state_->make_store();
    attach_invoicing(*state_->store,
                     {released_while_waiting(state_->mutex, state_->host.arca_relay),
                      state_->database_file.parent_path() / "clave_datos"});
    backup::backup_state(*state_->store).host = state_->host;
    state_->store->start();
    state_->copies = std::make_unique<backup::SecurityCopies>(*state_->store, state_->mutex);
    backup::follow_copies_at_start(*state_->store);
    // Set last and under the same lock, so no screen or event meets a store without invoicing or
    // copies.
    state_->phase = Phase::ready;
  }
  state_->announce_change();
}

// The sync run works on its own thread and takes the lock only for its reads and writes.
void Application::State::make_store() {
  auto clock = [] { return std::chrono::system_clock::now(); };
  store = std::make_unique<AppStore>(tables, preferences, clock);
  // The engine gets no mutex of its own to manage: every piece of work it hands over is run under
  // the lock.
  sync::LocalSide local{tables, preferences,
                        [this](const std::function<void()>& work) {
                          std::lock_guard lock(mutex);
                          work();
                        },
                        clock};
  sync::RestOptions rest;
  rest.abort = &closing;
  engine = std::make_unique<sync::SyncEngine>(
      local, [this] { return store->online(); }, rest);
  // For work that must run without the mutex. The caller holds it, and gets it back before an
  // exception travels on.
  store->set_unlocked([this](const std::function<void()>& work) {
    mutex.unlock();
    try {
      work();
    } catch (...) {
      mutex.lock();
      throw;
    }
    mutex.lock();
  });
  store->set_client_reset([this] { engine->reset_client(); });
  store->set_progress_text([this] { return sync::progress_text(engine->progress()); });
  // Must be called without the mutex, which is not recursive and is taken inside. The first
  // announcement lets screens show the run, the second its result.
  store->set_sync_body([this] {
    announce_change();
    SyncResult result = engine->run();
    {
      std::lock_guard lock(mutex);
      // What the run found out is copied into the store under the lock.
      store->set_incremental_reception(engine->probe_known());
    }
    announce_change();
    return result;
  });
}

View Application::render_view(std::string_view route, std::string_view window) {
  std::lock_guard lock(state_->mutex);
  switch (state_->phase) {
    case Phase::loading:
      // The store may not exist yet in this phase, hence the empty progress text.
      return {loading_screen(state_->store ? state_->store->sync_progress_text() : std::string())
                  .str()};
    case Phase::failed:
      return {ui::text("No se pudo abrir los datos de Quelvo.").str()};
    case Phase::ready:
      break;
  }
  Route parsed = parse_route(route);
  ScreenContext context{*state_->store, state_->windows.get(window), parsed};
  // Has to exist before the render, since it gathers the tables read while it is alive.
  store::ReadRecording reading;
  std::string html = state_->router.render(context).str();
  return {std::move(html), reading.tables()};
}

// Updating, protecting the computer and opening an installer are handled here because they wait;
// the other events go to the router under one hold of the mutex.
EventAnswer Application::handle_event(std::string_view route, std::string_view window,
                                      const FormFields& form) {
  auto found = form.find("_evento");
  std::string event = found == form.end() ? std::string() : found->second;
  if (event == "marco.actualizar") {
    // Waiting for a sync must not hold the program: the run needs the lock for its writes.
    std::shared_future<SyncResult> run;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->phase != Phase::ready) return {};
      state_->store->set_consultando(true);
      // Removes the message of an earlier update, so it cannot be taken for the result of this
      // one.
      state_->windows.get(window).values.erase("_actualizado");
      run = state_->store->sincronizar();
    }
    state_->announce_change();
    // The shared future was copied under the lock, so this wait needs nothing from the store.
    SyncResult result = run.get();
    {
      std::lock_guard lock(state_->mutex);
      state_->store->set_consultando(false);
      const auto* ok = result.if_contains("ok");
      // The message appears only for an `ok` that is true; a missing or non-boolean one counts as
      // no success.
      if (ok && ok->is_bool() && ok->get_bool())
        state_->windows.get(window).values["_actualizado"] = "Datos actualizados.";
    }
    state_->announce_change();
    return showing(render_view(route, window));
  }
  if (event == backup::kProtectEvent) return protect_computer(route, window);
  if (event == backup::kOpenInstallerEvent) return open_installer(route, window);
  EventAnswer answer;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->phase != Phase::ready) return {};
    Route parsed = parse_route(route);
    EventContext context{{*state_->store, state_->windows.get(window), parsed}, form};
    state_->router.handle(event, context);
    answer.location = context.go_to;
    answer.replace = context.replace_location;
    answer.to_top = context.to_top;
    answer.focus = std::move(context.focus);
    answer.download = backup::take_download(context.window);
  }
  // Outside the block above, because `render_view` takes the mutex itself. It shows the route the
  // event asked for, or the current one when it asked for none.
  View view = render_view(answer.location.empty() ? route : answer.location, window);
  answer.html = std::move(view.html);
  answer.read = view.read;
  return answer;
}

std::optional<DownloadFile> Application::download(const DownloadParameters& parameters) {
  std::lock_guard lock(state_->mutex);
  if (state_->phase != Phase::ready) return std::nullopt;
  return download_for(*state_->store, parameters);
}

// "Proteger la computadora": the folder chooser waits for the person, so it runs without the lock.
EventAnswer Application::protect_computer(std::string_view route, std::string_view window) {
  // This failure stands when the host offers no folder chooser.
  ActionResult result = ActionResult::failure(std::string(backup::kNoFolderChooser));
  if (state_->host.choose_folder) {
    std::optional<std::filesystem::path> chosen = state_->host.choose_folder();
    std::lock_guard lock(state_->mutex);
    // Tested after the wait, because no lock was held while the chooser was open.
    if (state_->phase != Phase::ready) return {};
    result = backup::fijar_carpeta(*state_->store, chosen);
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->windows.get(window).mensaje_pie = result.ok ? "Copia protegida." : result.error;
  }
  state_->announce_change();
  return showing(render_view(route, window));
}

// The installer's file dialog waits for the person too.
EventAnswer Application::open_installer(std::string_view route, std::string_view window) {
  // Runs without the mutex and uses only the host; the outcome reaches the screen through the
  // window's values.
  backup::InstallerOutcome outcome = backup::open_new_installer(state_->host);
  {
    std::lock_guard lock(state_->mutex);
    boost::json::object& values = state_->windows.get(window).values;
    values[backup::kInstallerOkValue] = outcome.ok;
    values[backup::kInstallerErrorValue] = outcome.error;
  }
  return showing(render_view(route, window));
}

// The data is gathered under the lock and turned into text after it is released, so a large backup
// does not hold up actions. One stamp serves both the file name and the content.
Download Application::backup_download() {
  backup::BackupSource source;
  std::string creado;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->phase != Phase::ready) return {};
    source = backup::gather_backup_source(state_->tables);
    creado = state_->store->now_stamp();
  }
  return {backup::backup_file_name(creado), backup::backup_text(source, creado)};
}

EventAnswer Application::open_backup(std::string_view route, std::string_view window,
                                     std::string_view file) {
  // Reading a large file takes a while and needs none of the data, so actions go on meanwhile.
  backup::BackupReading reading = backup::read_backup_file(file);
  {
    std::lock_guard lock(state_->mutex);
    if (state_->phase != Phase::ready) return {};
    ActionResult result = backup::restore_backup(*state_->store, reading);
    state_->windows.get(window).mensaje_pie = result.ok ? "Backup abierto." : result.error;
  }
  return showing(render_view(route, window));
}

void Application::set_online(bool online) {
  std::lock_guard lock(state_->mutex);
  if (state_->store) state_->store->set_online(online);
  state_->announce_change();
}

void Application::set_visible(bool visible) {
  std::lock_guard lock(state_->mutex);
  if (state_->store) state_->store->set_visible(visible);
}

// The mutex and condition belong to this thread alone and serve only to sleep in a way that a stop
// request can interrupt.
void Application::State::tick_every_two_minutes(std::stop_token stop) {
  std::mutex sleeping;
  std::condition_variable_any wake;
  while (true) {
    std::unique_lock lock(sleeping);
    // The condition is always false, so the wait ends by time or by a stop and returns false both
    // times; the next line tells the two apart.
    if (wake.wait_for(lock, stop, std::chrono::minutes(2), [] { return false; })) return;
    if (stop.stop_requested()) return;
    std::lock_guard guard(mutex);
    // Ticks that come before the store is built do nothing.
    if (store) store->periodic_sync();
  }
}

std::uint64_t Application::change_count() const {
  std::lock_guard lock(state_->changes_mutex);
  return state_->changes;
}

// Returns at once when the counter is already past `seen`. After a timeout the answer is the
// unchanged count, so callers compare it with `seen`.
std::uint64_t Application::wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->changes_mutex);
  state_->changed.wait_for(lock, timeout, [&] { return state_->changes > seen; });
  return state_->changes;
}

// Joins the tables of the changes after `seen` up to and including `upto`. With 100 changes,
// `seen` 97 and `upto` 99, it reads slots 34 and 35.
store::TableSet Application::tables_changed(std::uint64_t seen, std::uint64_t upto) const {
  std::lock_guard lock(state_->changes_mutex);
  const auto& recent = state_->recent_changes;
  // Answers with all tables when the range makes no sense or reaches too far back. At 100 changes,
  // `seen` 37 is still looked up, and 36 gets everything.
  if (upto > state_->changes || seen > upto || state_->changes - seen >= recent.size())
    return store::TableSet::all();
  store::TableSet tables;
  for (std::uint64_t change = seen + 1; change <= upto; ++change)
    tables.add(recent[change % recent.size()]);
  return tables;
}

}  // namespace quelvo::shell
