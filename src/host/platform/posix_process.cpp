#include <pthread.h>

#include <csignal>

#include "host/platform/process.h"

namespace quelvo::host::platform {
namespace {

sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

void prepare_process() { std::signal(SIGPIPE, SIG_IGN); }

// Blocked in every thread (threads inherit the mask), the signals wait in the queue for sigwait.
void catch_stop_requests() {
  const auto signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void wait_for_stop_request() {
  const auto signals = stop_signals();
  int received = 0;
  sigwait(&signals, &received);
}

}  // namespace quelvo::host::platform
