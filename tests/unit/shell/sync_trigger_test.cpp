/*
 * Checks how SyncTrigger shares runs among callers. A call during a run gets the future of one
 * following run, and a body that throws becomes a result with its message.
 */
#include "shell/store/sync_trigger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>

namespace quelvo::shell {
namespace {

// A body that holds its first run until released, to call the trigger while it runs.
struct HeldBody {
  // Atomic because the test reads it while the body runs.
  std::atomic<int> started = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  SyncResult operator()() {
    int run = ++started;
    if (run == 1) released.wait();
    return {{"ok", true}, {"run", run}};
  }
};

TEST(SyncTriggerTest, TenCallsDuringARunCauseExactlyOneMoreRun) {
  HeldBody body;
  // Captured by reference: the atomic and the promise make HeldBody impossible to copy.
  SyncTrigger trigger([&] { return body(); });
  auto first = trigger.trigger();
  while (body.started == 0) std::this_thread::yield();

  std::vector<std::shared_future<SyncResult>> later;
  for (int i = 0; i < 10; ++i) later.push_back(trigger.trigger());
  body.release.set_value();

  EXPECT_EQ(first.get().at("run"), 1);
  // Run 1 is still held when the ten calls arrive, so they all share run 2.
  for (auto& result : later) EXPECT_EQ(result.get().at("run"), 2);
  EXPECT_EQ(body.started, 2);
  EXPECT_EQ(trigger.runs_finished(), 2u);
}

TEST(SyncTriggerTest, AFailingRunAnswersItsErrorAndTheNextRunStillHappens) {
  int calls = 0;
  SyncTrigger trigger([&]() -> SyncResult {
    if (++calls == 1) throw std::runtime_error("sin red");
    return {{"ok", true}};
  });
  EXPECT_EQ(trigger.trigger().get().at("error"), "sin red");
  EXPECT_EQ(trigger.trigger().get().at("ok"), true);
}

}  // namespace
}  // namespace quelvo::shell
