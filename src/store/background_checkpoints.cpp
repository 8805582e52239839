#include "store/background_checkpoints.h"

#include "store/low_priority.h"

namespace quelvo::store {
namespace {

// SQLite's own threshold for its automatic checkpoints, in pages.
constexpr int kFramesBeforeCheckpoint = 1000;

}  // namespace

BackgroundCheckpoints::BackgroundCheckpoints(sqlite3* writer, const std::filesystem::path& file)
    : writer_(writer), checkpointer_(file) {
  checkpointer_.execute("PRAGMA synchronous=FULL");
  worker_ = std::jthread([this](std::stop_token stop) { work(stop); });
  // Replaces the writer's automatic checkpoints.
  sqlite3_wal_hook(writer_, &BackgroundCheckpoints::on_commit, this);
}

BackgroundCheckpoints::~BackgroundCheckpoints() {
  sqlite3_wal_autocheckpoint(writer_, kFramesBeforeCheckpoint);
  worker_.request_stop();
  wake_.notify_all();
  worker_.join();
}

int BackgroundCheckpoints::on_commit(void* self, sqlite3*, const char*, int frames_in_log) {
  if (frames_in_log < kFramesBeforeCheckpoint) return SQLITE_OK;
  auto* checkpoints = static_cast<BackgroundCheckpoints*>(self);
  {
    std::lock_guard lock(checkpoints->due_lock_);
    checkpoints->due_ = true;
  }
  checkpoints->wake_.notify_all();
  return SQLITE_OK;
}

void BackgroundCheckpoints::work(std::stop_token stop) {
  lower_this_thread_priority();
  while (true) {
    {
      std::unique_lock lock(due_lock_);
      if (!wake_.wait(lock, stop, [&] { return due_; })) return;
      due_ = false;
    }
    // Passive: copies what it can without waiting for, or holding up, the writer. What it
    // cannot copy now waits for the next commit's wake-up.
    sqlite3_wal_checkpoint_v2(checkpointer_.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                              nullptr);
  }
}

}  // namespace quelvo::store
