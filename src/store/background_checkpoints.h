#pragma once
// Keeps the write-ahead log short without making a writer wait. SQLite copies the log back into
// the database file inside the commit that fills it, so one action in a few hundred, or the commit
// of a security copy's large row, would also pay for that copy and its flush to the disk while it
// holds the application's lock. Here a commit that grows the log only wakes a thread that
// checkpoints on a connection of its own, at low priority, while writers go on appending.
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "store/sqlite_database.h"

namespace quelvo::store {

class BackgroundCheckpoints {
 public:
  // Takes over the checkpoints of `writer`, a connection in WAL mode to `file`.
  BackgroundCheckpoints(sqlite3* writer, const std::filesystem::path& file);
  // Gives the checkpoints back to the writer's commits; destroy before the writer closes.
  ~BackgroundCheckpoints();
  BackgroundCheckpoints(const BackgroundCheckpoints&) = delete;
  BackgroundCheckpoints& operator=(const BackgroundCheckpoints&) = delete;

 private:
  static int on_commit(void* self, sqlite3* writer, const char* schema, int frames_in_log);
  void work(std::stop_token stop);

  sqlite3* writer_;
  SqliteDatabase checkpointer_;
  std::mutex due_lock_;
  std::condition_variable_any wake_;
  bool due_ = false;
  std::jthread worker_;
};

}  // namespace quelvo::store
