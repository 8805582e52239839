#include "shell/application.h"

#include "ui/html.h"

namespace quelvo::shell {

enum class Phase { loading, ready, failed };

struct Application::State {
  std::filesystem::path database_file;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t changes = 0;
  Phase phase = Phase::loading;
};

Application::Application(std::filesystem::path database_file) : state_(std::make_unique<State>()) {
  state_->database_file = std::move(database_file);
}
Application::~Application() = default;

void Application::boot() {
  std::lock_guard lock(state_->mutex);
  state_->phase = Phase::ready;
  ++state_->changes;
  state_->changed.notify_all();
}

std::string Application::render(std::string_view) {
  using namespace ui;
  std::lock_guard lock(state_->mutex);
  if (state_->phase == Phase::failed) return text("No se pudo abrir los datos de Quelvo.").str();
  const bool loading = state_->phase == Phase::loading;
  return element("main", {{"class", "ingreso"}},
                 {element("p", {{"class", "kicker"}}, {text("Quelvo")}),
                  element("h1", {}, {text(loading ? "Cargando…" : "Primera vez")})})
      .str();
}

std::uint64_t Application::change_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->changes;
}

std::uint64_t Application::wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait_for(lock, timeout, [&] { return state_->changes > seen; });
  return state_->changes;
}

}  // namespace quelvo::shell
