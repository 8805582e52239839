#include "shell/application.h"

#include <atomic>
#include <iostream>

#include "store/opening/opening_defaults.h"
#include "store/table_store.h"
#include "ui/html.h"

namespace quelvo::shell {

enum class Phase { loading, ready, failed };

// Screens and actions run under `mutex`. Change notifications only touch the counter, which has
// a lock of its own, so a write made under `mutex` can announce itself without waiting on it.
struct Application::State {
  std::filesystem::path database_file;
  std::mutex mutex;
  Phase phase = Phase::loading;
  store::TableStore store;
  std::function<void()> stop_listening;

  std::mutex changes_mutex;
  std::condition_variable changed;
  std::uint64_t changes = 0;

  void announce_change() {
    {
      std::lock_guard lock(changes_mutex);
      ++changes;
    }
    changed.notify_all();
  }
};

Application::Application(std::filesystem::path database_file) : state_(std::make_unique<State>()) {
  state_->database_file = std::move(database_file);
}

Application::~Application() {
  if (state_->stop_listening) state_->stop_listening();
}

void Application::boot() {
  // Opening may take a while on years of data; nothing reads the store until the phase says it
  // is ready, so the loading screen keeps rendering meanwhile.
  Phase outcome = Phase::ready;
  try {
    state_->store.abrir(state_->database_file);
    store::run_opening_defaults(state_->store, store::built_in_digests());
  } catch (const std::exception& error) {
    std::cerr << "No se pudo abrir los datos de Quelvo: " << error.what() << '\n';
    outcome = Phase::failed;
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->phase = outcome;
    if (outcome == Phase::ready)
      state_->stop_listening =
          state_->store.subscribe([state = state_.get()] { state->announce_change(); });
  }
  state_->announce_change();
}

namespace {

ui::Html welcome_panel(std::string_view title, std::string_view text) {
  using namespace ui;
  std::vector<Html> parts = {element("p", {{"class", "kicker"}}, {ui::text("Quelvo")}),
                             element("h1", {}, {ui::text(title)})};
  if (!text.empty()) parts.push_back(element("p", {{"class", "intro"}}, {ui::text(text)}));
  return element("main", {{"class", "ingreso"}}, {element("section", {}, parts)});
}

}  // namespace

std::string Application::render(std::string_view) {
  std::lock_guard lock(state_->mutex);
  switch (state_->phase) {
    case Phase::loading:
      return welcome_panel("Cargando…", "").str();
    case Phase::failed:
      return ui::text("No se pudo abrir los datos de Quelvo.").str();
    case Phase::ready:
      break;
  }
  return welcome_panel("Primera vez", "Cree la cuenta de administrador.").str();
}

std::uint64_t Application::change_count() const {
  std::lock_guard lock(state_->changes_mutex);
  return state_->changes;
}

std::uint64_t Application::wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->changes_mutex);
  state_->changed.wait_for(lock, timeout, [&] { return state_->changes > seen; });
  return state_->changes;
}

}  // namespace quelvo::shell
