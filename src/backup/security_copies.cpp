/*
 * Turns changes in the store into security copies. A change or a request only moves the due time
 * and wakes the worker, which waits for that time and then runs the copy through run_if_due. The
 * schedule lock guards the due time, and the application's lock guards the store and the backup
 * state. The change listener takes the schedule lock while the application's lock is held, so code
 * here must not take them in the opposite order.
 */
#include "backup/security_copies.h"

#include "backup/backup_document.h"
#include "backup/backup_state.h"
#include "backup/folder_copy.h"
#include "domain/days.h"
#include "store/low_priority.h"

namespace quelvo::backup {

std::string daily_copy_name(std::chrono::system_clock::time_point moment) {
  return "Quelvo-" + domain::today(moment) + ".quelvo";
}

SecurityCopies::SecurityCopies(shell::AppStore& store, std::mutex& application_lock,
                               bool background)
    : store_(store), application_lock_(application_lock) {
  schedule_.changed(store_.now());
  stop_listening_ = store_.tables().subscribe([this] { on_change(); });
  backup_state(store_).request_copy = [this] { copy_now(); };
  // The worker starts last, once the first due time and the listener it depends on are in place.
  if (background) worker_ = std::jthread([this](std::stop_token stop) { work(stop); });
}

SecurityCopies::~SecurityCopies() {
  // Does nothing if stop() was already called. That earlier call matters with a worker: the
  // destructor runs under the application's lock, and joining a worker that is waiting for that
  // lock would hang.
  stop();
  backup_state(store_).request_copy = {};
  stop_listening_();
}

void SecurityCopies::stop() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  wake_.notify_all();
  worker_.join();
}

// Runs under the application's lock, after every completed write. The copy's own write arrives
// while the flag is set, so it schedules nothing.
void SecurityCopies::on_change() {
  if (in_progress_) return;
  std::lock_guard lock(schedule_lock_);
  schedule_.changed(store_.now());
  wake_.notify_all();
}

void SecurityCopies::copy_now() {
  std::lock_guard lock(schedule_lock_);
  schedule_.at_once(store_.now());
  wake_.notify_all();
}

std::optional<CopySchedule::TimePoint> SecurityCopies::next_copy() const {
  std::lock_guard lock(schedule_lock_);
  return schedule_.due();
}

bool SecurityCopies::run_if_due() {
  {
    std::lock_guard lock(schedule_lock_);
    // The due time is cleared before the copy starts, so a copy that fails is not retried until
    // something sets a new time.
    if (!schedule_.take_if_due(store_.now())) return false;
  }
  CopyAnswer answer = guardar_copia_seguridad();
  // Without a daily file, the path of the last one written stays on show.
  if (answer.ok && !answer.ruta.empty()) {
    std::lock_guard lock(application_lock_);
    backup_state(store_).copia_ruta = answer.ruta;
  }
  return answer.ok;
}

void SecurityCopies::work(std::stop_token stop) {
  while (!stop.stop_requested()) {
    {
      std::unique_lock lock(schedule_lock_);
      std::optional<CopySchedule::TimePoint> due = schedule_.due();
      auto nothing_to_wait_for = [] { return false; };
      if (!due) {
        wake_.wait(lock, stop, [&] { return schedule_.due().has_value(); });
        continue;
      }
      auto left = *due - store_.now();
      if (left > std::chrono::milliseconds(0)) {
        wake_.wait_for(lock, stop, left, nothing_to_wait_for);
        // The due time is read again after the wait, as later changes may have moved it. With
        // changes at 0 and 1000 ms, the wait ends at 1500, finds the copy due at 2500 and waits
        // another 1000.
        continue;
      }
    }
    // Called after the schedule lock is released, because run_if_due takes that lock itself.
    run_if_due();
  }
}

CopyAnswer SecurityCopies::guardar_copia_seguridad() {
  // exchange returns the old value, so a second caller leaves here with ok false and no error. The
  // guard below does not exist yet, so that caller cannot clear the running copy's flag.
  if (in_progress_.exchange(true)) return {};
  struct Clear {
    std::atomic<bool>& flag;
    ~Clear() { flag = false; }
  } clear{in_progress_};

  // Filled together under one lock, so the rows, the stamp and the folder belong to the same
  // moment. After that the copy works from these and not from the live tables.
  BackupSource source;
  std::string creado;
  std::optional<std::filesystem::path> folder;
  shell::HostServices host;
  {
    std::lock_guard lock(application_lock_);
    source = gather_backup_source(store_.tables());
    creado = store_.now_stamp();
    folder = chosen_folder(store_);
    host = host_services(store_);
  }
  // Everything that takes time without the store runs at low priority, and the lock is taken
  // again only while the database writes the stored copy.
  std::string text;
  store::PreparedRow stored;
  CopyAnswer answer;
  answer.ok = true;
  store::run_at_low_priority([&] {
    text = backup_text(source, creado);
    answer.registros = record_count(source);
    // Lets go of the rows once the text and the count are made, so they are not held during the
    // writes.
    source = {};
    stored = store_.tables()["meta"].prepare({{"key", "copia_seguridad"},
                                              {"creado", creado},
                                              {"registros", answer.registros},
                                              {"texto", text}});
  });
  {
    std::lock_guard lock(application_lock_);
    shell::ActionResult written =
        store_.write([&] { store_.tables()["meta"].put(std::move(stored)); });
    // A failed store write ends the copy here, before the folder or the daily file is touched.
    if (!written.ok) {
      CopyAnswer failed;
      failed.error = written.error;
      return failed;
    }
  }
  store::run_at_low_priority([&] {
    // From here on the copy counts as made: a failure in the folder or the daily file shows only
    // in en_carpeta or an empty ruta, and ok stays true.
    answer.en_carpeta = folder && write_folder_copy(*folder, text);
    if (host.daily_copy) {
      shell::HostAnswer daily = host.daily_copy(daily_copy_name(store_.now()), text);
      if (daily.ok) answer.ruta = daily.text;
    }
  });
  return answer;
}

}  // namespace quelvo::backup
