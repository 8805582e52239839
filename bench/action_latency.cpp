// Measures how long recording one paid delivery takes (`guardarEntrega`: the delivery and its four
// split rows, one transaction, fsync included) on two store files in one process, one call on each
// in turn, so that whatever else the disk is doing weighs on both alike. Beside the time on the
// clock it takes the thread's CPU time, which leaves out the wait for the disk and so shows the
// work done in memory. Prints one line per file: rows stored before the run, median microseconds
// per call on the clock, median CPU microseconds per call, calls measured.
//
// An action reads and writes by key only, so neither figure should grow with the rows stored.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/actions/delivery_actions.h"
#include "shell/actions/user_actions.h"
#include "shell/store/app_store.h"
#include "store/preferences.h"
#include "store/table_store.h"

namespace {

using quelvo::shell::AppStore;

double thread_cpu_micros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double wall_micros() {
  return std::chrono::duration<double, std::micro>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::size_t rows_stored(quelvo::store::TableStore& tables) {
  std::size_t rows = 0;
  for (std::string_view table : quelvo::store::kTableNames) rows += tables[table].count();
  return rows;
}

std::string some_customer(quelvo::store::TableStore& tables) {
  std::string id;
  tables["clientes"].for_each([&](const quelvo::store::Row& row) {
    if (id.empty()) id = std::string(row.key());
  });
  return id;
}

boost::json::object paid_delivery(const std::string& cliente_id) {
  return {{"fecha", "2026-03-10"}, {"clienteId", cliente_id}, {"descripcion", "Yerba 1 kg x 10"},
          {"montoTotal", 450000},  {"estado", "pagado"},      {"resultado", "completa"},
          {"montoCobrado", 450000}};
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// One store file opened as the program opens it, with an administrator signed in.
class OpenStore {
 public:
  explicit OpenStore(const char* file) {
    char pattern[] = "/tmp/quelvo-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    tables_.abrir(file);
    preferences_.emplace(folder_);
    store_.emplace(tables_, *preferences_, [] { return std::chrono::system_clock::now(); });
    store_->start();
    if (!quelvo::shell::crear_administrador(*store_, "Bench", "1234", "1234").ok)
      store_->sign_in({"administrador", "bench", "Bench", {}});
    rows_ = rows_stored(tables_);
    delivery_ = paid_delivery(some_customer(tables_));
  }
  ~OpenStore() { std::filesystem::remove_all(folder_); }

  // One call, timed; exits when the action is refused, as the figures would mean nothing.
  void call() {
    const double wall = wall_micros(), cpu = thread_cpu_micros();
    const quelvo::shell::ActionResult result = quelvo::shell::guardar_entrega(*store_, delivery_);
    wall_.push_back(wall_micros() - wall);
    cpu_.push_back(thread_cpu_micros() - cpu);
    if (!result.ok) {
      std::fprintf(stderr, "guardarEntrega: %s\n", result.error.c_str());
      std::exit(1);
    }
  }
  void forget() { wall_.clear(), cpu_.clear(); }
  void print() const {
    std::printf("%zu %.1f %.1f %zu\n", rows_, median(wall_), median(cpu_), wall_.size());
  }

 private:
  std::filesystem::path folder_;
  quelvo::store::TableStore tables_;
  std::optional<quelvo::store::Preferences> preferences_;
  std::optional<AppStore> store_;
  std::size_t rows_ = 0;
  boost::json::object delivery_;
  std::vector<double> wall_, cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: %s chico.db grande.db llamadas\n", argv[0]);
    return 2;
  }
  const int calls = std::max(1, std::atoi(argv[3]));
  OpenStore small(argv[1]);
  OpenStore large(argv[2]);
  for (int i = 0; i < 20; ++i) small.call(), large.call();  // warm caches and the journal
  small.forget(), large.forget();
  for (int i = 0; i < calls; ++i) small.call(), large.call();
  small.print(), large.print();
  std::fflush(stdout);
  std::_Exit(0);  // the figures are taken; freeing a million rows is not part of them
}
