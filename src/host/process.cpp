#include "host/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quelvo::host {
namespace {

// Between fork and exec only async-signal-safe calls are allowed (the host has other threads), so
// everything the child needs is prepared before forking.
struct PreparedCall {
  std::string program;
  std::vector<std::string> storage;
  std::vector<char*> argv;

  PreparedCall(const std::filesystem::path& path, const std::vector<std::string>& arguments)
      : program(path.string()) {
    storage.reserve(arguments.size() + 1);
    storage.push_back(program);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
  }
};

// The started program should not inherit the host's blocked or ignored signals, nor its open
// descriptors (the report pipe is closed by exec itself).
void reset_inherited_state() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  ::close_range(3U, ~0U, CLOSE_RANGE_CLOEXEC);
}

[[noreturn]] void report_and_exit(int report) {
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// Runs in the first child: a new session, then a grandchild that becomes the program. The first
// child ends at once, so the grandchild is adopted by init and nobody has to wait for it.
[[noreturn]] void become_launcher(const PreparedCall& call, int report) {
  if (::setsid() < 0) report_and_exit(report);
  const pid_t grandchild = ::fork();
  if (grandchild < 0) report_and_exit(report);
  if (grandchild > 0) ::_exit(0);
  reset_inherited_state();
  ::execv(call.program.c_str(), call.argv.data());
  report_and_exit(report);
}

void wait_for_launcher(pid_t launcher) {
  while (::waitpid(launcher, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The write end of the pipe closes on a successful exec, so end-of-file means the program runs;
// an errno value means the launcher or the exec failed.
bool program_started(int report) {
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(report, &error, sizeof error);
    if (got < 0 && errno == EINTR) continue;
    return got == 0;
  }
}

}  // namespace

bool start_detached(const std::filesystem::path& program,
                    const std::vector<std::string>& arguments) {
  // A NUL byte would cut the path short and start some other program.
  if (program.native().find('\0') != std::string::npos) return false;
  const PreparedCall call(program, arguments);
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  const pid_t launcher = ::fork();
  if (launcher == 0) {
    ::close(pipe_ends[0]);
    become_launcher(call, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);
  bool started = false;
  if (launcher > 0) {
    started = program_started(pipe_ends[0]);
    wait_for_launcher(launcher);
  }
  ::close(pipe_ends[0]);
  return started;
}

}  // namespace quelvo::host
