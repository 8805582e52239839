#include "store/low_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <thread>

namespace quelvo::store {
namespace {

constexpr int kNicer = 10;
// The idle class of ioprio_set(2): the disk serves this thread when nobody else is waiting for it.
constexpr int kIoprioWhoThread = 1;
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

}  // namespace

// Only ever lowers: an unprivileged thread could not take the priority back.
void lower_this_thread_priority() {
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, thread);
  if (errno == 0) ::setpriority(PRIO_PROCESS, thread, std::min(nice + kNicer, 19));
  ::syscall(SYS_ioprio_set, kIoprioWhoThread, thread, kIoprioClassIdle << kIoprioClassShift);
}

void run_at_low_priority(const std::function<void()>& work) {
  std::exception_ptr failure;
  std::thread worker([&] {
    lower_this_thread_priority();
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quelvo::store
