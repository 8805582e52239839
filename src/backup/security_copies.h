#pragma once
// The security copies: the backup text written by the program itself shortly after every burst of
// changes, into the table store (`copia_seguridad`), into the folder the person chose and, through
// the host, into the day's file under `copias`.
//
// A copy never holds the application's lock while it works: it takes the rows (immutable, shared)
// under the lock in a moment, builds the text without it, and takes the lock again only to store
// the copy. Copies never overlap; one asked for while another runs is skipped, and the next change
// asks again.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "backup/copy_schedule.h"
#include "shell/store/app_store.h"

namespace quelvo::backup {

struct CopyAnswer {
  bool ok = false;
  std::size_t registros = 0;
  bool en_carpeta = false;  // the folder copy was written
  std::string ruta;         // the daily copy's full path, empty when none was written
  std::string error;        // when storing the copy failed
};

inline constexpr std::string_view kFolderCopyName = "Quelvo-datos.quelvo";

// "Quelvo-<Buenos Aires day of the moment>.quelvo".
std::string daily_copy_name(std::chrono::system_clock::time_point moment);

class SecurityCopies {
 public:
  // Follows the store's changes from now on and has the first copy due 1.5 seconds after now.
  // Construct and destroy under the application's lock; with `background` false nothing runs by
  // itself and run_if_due does the work (for tests with a clock of their own).
  SecurityCopies(shell::AppStore& store, std::mutex& application_lock, bool background = true);
  ~SecurityCopies();
  SecurityCopies(const SecurityCopies&) = delete;
  SecurityCopies& operator=(const SecurityCopies&) = delete;

  // Ends the background work; call without the application's lock before destroying.
  void stop();

  // copiaEnCurso
  bool copia_en_curso() const { return in_progress_; }
  // guardarCopiaSeguridad. Call without the application's lock.
  CopyAnswer guardar_copia_seguridad();

  // When the next copy is due, if any.
  std::optional<CopySchedule::TimePoint> next_copy() const;
  // Writes the copy when it is due by the store's clock; true when one was written. Call without
  // the application's lock.
  bool run_if_due();

 private:
  void on_change();
  void copy_now();
  void work(std::stop_token stop);

  shell::AppStore& store_;
  std::mutex& application_lock_;
  std::atomic<bool> in_progress_ = false;
  mutable std::mutex schedule_lock_;
  std::condition_variable_any wake_;
  CopySchedule schedule_;
  std::function<void()> stop_listening_;
  std::jthread worker_;
};

}  // namespace quelvo::backup
