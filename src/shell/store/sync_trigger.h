#pragma once
// The sync trigger: runs never overlap, and any number of calls while a run is going cause exactly
// one more run after it. A call while a run is already waiting to start shares that run.
#include <boost/json/object.hpp>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace quelvo::shell {

using SyncResult = boost::json::object;

class SyncTrigger {
 public:
  using Body = std::function<SyncResult()>;
  explicit SyncTrigger(Body body);
  // Lets the current run end; a run still waiting is answered with ok false.
  ~SyncTrigger();
  SyncTrigger(const SyncTrigger&) = delete;
  SyncTrigger& operator=(const SyncTrigger&) = delete;

  // Queues a run (or joins the waiting one); the caller may wait for its result or go on.
  std::shared_future<SyncResult> trigger();
  std::size_t runs_finished() const;

 private:
  struct Pending {
    std::promise<SyncResult> promise;
    std::shared_future<SyncResult> result;
  };
  void work(std::stop_token stop);

  Body body_;
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<Pending> waiting_;
  std::size_t finished_ = 0;
  std::jthread worker_;
};

}  // namespace quelvo::shell
