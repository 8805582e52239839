// Measures the backups on one store file: building a security copy and a backup next to the floor
// of writing the same bytes to a file; the peak memory the copy adds next to the size of its text;
// restoring that backup into an empty folder next to opening the store; and recording a delivery
// every 20 ms through a whole copy next to without one. Prints `clave valor` lines for
// bench/sections/60-backups.sh.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backup/backup_document.h"
#include "backup/restore.h"
#include "backup/security_copies.h"
#include "shell/actions/delivery_actions.h"
#include "shell/actions/user_actions.h"
#include "shell/store/app_store.h"
#include "store/preferences.h"
#include "store/table_store.h"

namespace {

using namespace quelvo;
using Seconds = std::chrono::duration<double>;

double seconds_of(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void write_file(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
}

std::string some_customer(store::TableStore& tables) {
  std::string id;
  tables["clientes"].for_each([&](const store::Row& row) {
    if (id.empty()) id = std::string(row.key());
  });
  return id;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct DeliveryTimes {
  double median_ms = 0;
  double longest_ms = 0;
};

// Deliveries recorded under the lock, as the window records them, one every 20 ms: `calls` of
// them, or as long as `keep_going` holds.
DeliveryTimes delivery_times(shell::AppStore& store, std::mutex& lock, const std::string& customer,
                             int calls, const std::atomic<bool>* keep_going = nullptr) {
  const auto more = [&](int call) { return keep_going ? keep_going->load() : call < calls; };
  std::vector<double> times;
  for (int call = 0; more(call); ++call) {
    boost::json::object delivery{{"fecha", "2026-03-10"},  {"clienteId", customer},
                                 {"descripcion", "Yerba"}, {"montoTotal", 450000},
                                 {"estado", "pagado"},     {"resultado", "completa"},
                                 {"montoCobrado", 450000}};
    times.push_back(seconds_of([&] {
                      std::lock_guard held(lock);
                      shell::guardar_entrega(store, delivery);
                    }) *
                    1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {median(times), *std::max_element(times.begin(), times.end())};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s archivo.db carpeta-de-trabajo\n", argv[0]);
    return 2;
  }
  std::filesystem::path work = argv[2];
  std::filesystem::create_directories(work);
  store::TableStore tables;
  double opening = seconds_of([&] { tables.abrir(argv[1]); });
  store::Preferences preferences(work);
  shell::AppStore store(tables, preferences, [] { return std::chrono::system_clock::now(); });
  store.start();
  if (!store.signed_in()) {
    shell::crear_administrador(store, "Bench", "1234", "1234");
  }
  std::mutex lock;

  long before = peak_kib();
  std::string text;
  double building = seconds_of([&] {
    backup::BackupSource source;
    {
      std::lock_guard held(lock);
      source = backup::gather_backup_source(tables);
    }
    text = backup::backup_text(source, store.now_stamp());
  });
  long added_kib = peak_kib() - before;
  double floor = seconds_of([&] { write_file(work / "suelo.quelvo", text); });
  std::printf("registros %zu\n", backup::record_count(backup::gather_backup_source(tables)));
  std::printf("texto_bytes %zu\n", text.size());
  std::printf("respaldo_s %.4f\n", building);
  std::printf("suelo_s %.4f\n", floor);
  std::printf("memoria_agregada_kib %ld\n", added_kib);

  // Deliveries alone, then the whole security copy (gathered, built, stored in the table store and
  // written to a file) alone, then deliveries while one whole copy runs in the background.
  std::string customer = some_customer(tables);
  DeliveryTimes alone = delivery_times(store, lock, customer, 40);
  DeliveryTimes during;
  double copying = 0;
  {
    std::unique_ptr<backup::SecurityCopies> copies;
    {
      std::lock_guard held(lock);
      copies = std::make_unique<backup::SecurityCopies>(store, lock, false);
    }
    copying = seconds_of([&] { copies->guardar_copia_seguridad(); });
    std::atomic<bool> running = true;
    std::thread copier([&] {
      copies->guardar_copia_seguridad();
      running = false;
    });
    during = delivery_times(store, lock, customer, 0, &running);
    copier.join();
    std::lock_guard held(lock);
    copies.reset();
  }
  std::printf("copia_s %.4f\n", copying);
  std::printf("entrega_sola_ms %.3f\n", alone.median_ms);
  std::printf("entrega_con_copia_ms %.3f\n", during.median_ms);
  std::printf("entrega_con_copia_max_ms %.3f\n", during.longest_ms);

  // Restoring the backup into an empty folder, next to opening the store it came from.
  std::filesystem::path restored = work / "restaurado";
  std::filesystem::remove_all(restored);
  store::TableStore empty;
  empty.abrir(restored / "quelvo.db");
  store::Preferences empty_preferences(restored);
  shell::AppStore target(empty, empty_preferences, [] { return std::chrono::system_clock::now(); });
  target.start();
  bool ok = false;
  double restoring = seconds_of([&] { ok = backup::abrir_respaldo(target, text).ok; });
  std::printf("restaurar_s %.4f\n", restoring);
  std::printf("restaurar_ok %d\n", ok ? 1 : 0);
  std::printf("abrir_s %.4f\n", opening);
  return 0;
}
