/*
 * Runs the body on one worker thread, one run at a time. A call to trigger fills a single waiting
 * slot and wakes the worker, which empties the slot before running, and callers share the future
 * of the slot they found or filled.
 */
#include "shell/store/sync_trigger.h"

namespace quelvo::shell {

SyncTrigger::SyncTrigger(Body body)
    : body_(std::move(body)), worker_([this](std::stop_token stop) { work(stop); }) {}

SyncTrigger::~SyncTrigger() {
  worker_.request_stop();
  wake_.notify_all();
  worker_.join();
  if (waiting_) waiting_->promise.set_value({{"ok", false}, {"error", "El programa se cerró."}});
}

std::shared_future<SyncResult> SyncTrigger::trigger() {
  std::lock_guard lock(mutex_);
  if (!waiting_) {
    waiting_.emplace();
    waiting_->result = waiting_->promise.get_future().share();
    wake_.notify_all();
  }
  return waiting_->result;
}

std::size_t SyncTrigger::runs_finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void SyncTrigger::work(std::stop_token stop) {
  while (true) {
    std::unique_lock lock(mutex_);
    if (!wake_.wait(lock, stop, [&] { return waiting_.has_value(); })) return;
    // Taking the run out of the slot before the body starts lets a call made during the run queue
    // a fresh one, which will see changes the current run may have missed.
    Pending running = std::move(*waiting_);
    waiting_.reset();
    lock.unlock();
    SyncResult result;
    try {
      result = body_();
    } catch (const std::exception& error) {
      result = {{"ok", false}, {"error", error.what()}};
    }
    // Counted before the result is handed out, so whoever waited for it sees the run finished.
    lock.lock();
    ++finished_;
    lock.unlock();
    running.promise.set_value(std::move(result));
  }
}

}  // namespace quelvo::shell
