// Measures how long recording one paid delivery takes (`guardarEntrega`: the delivery and its four
// split rows, one transaction, fsync included) on a given store file, in a fresh process. Prints
// one line: rows stored before the run, median microseconds per call, calls measured.
//
// An action reads and writes by key only, so the figure should not grow with the rows stored.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/actions/delivery_actions.h"
#include "shell/actions/user_actions.h"
#include "shell/store/app_store.h"
#include "store/preferences.h"
#include "store/table_store.h"

namespace {

using quelvo::shell::AppStore;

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

// Microseconds of one call; exits when the action is refused, as the figure would be meaningless.
double timed_call(AppStore& store, const boost::json::object& delivery) {
  const auto start = std::chrono::steady_clock::now();
  const quelvo::shell::ActionResult result = quelvo::shell::guardar_entrega(store, delivery);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!result.ok) {
    std::fprintf(stderr, "guardarEntrega: %s\n", result.error.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s archivo.db llamadas\n", argv[0]);
    return 2;
  }
  const int calls = std::max(1, std::atoi(argv[2]));
  char folder_pattern[] = "/tmp/quelvo-bench-XXXXXX";
  const std::filesystem::path folder = mkdtemp(folder_pattern);

  quelvo::store::TableStore tables;
  tables.abrir(argv[1]);
  quelvo::store::Preferences preferences(folder);
  AppStore store(tables, preferences, [] { return std::chrono::system_clock::now(); });
  store.start();
  if (!quelvo::shell::crear_administrador(store, "Bench", "1234", "1234").ok)
    store.sign_in({"administrador", "bench", "Bench", {}});
  const std::size_t rows = rows_stored(tables);
  const boost::json::object delivery = paid_delivery(some_customer(tables));

  for (int i = 0; i < 20; ++i) timed_call(store, delivery);  // warm caches and the journal
  std::vector<double> times;
  for (int i = 0; i < calls; ++i) times.push_back(timed_call(store, delivery));
  std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
  std::printf("%zu %.1f %d\n", rows, times[calls / 2], calls);
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  std::_Exit(0);  // the figure is taken; freeing a million rows is not part of it
}
