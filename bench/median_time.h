#pragma once
// Medians of several runs of some work, so that one run disturbed by the rest of the machine does
// not decide a figure.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quelvo::bench {

// Seconds: the wall time, and the calling thread's CPU time, which leaves out the time the machine
// gave to other work meanwhile.
struct Medians {
  double wall = 0;
  double cpu = 0;
};

inline double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline Medians median_times(const std::function<void()>& work, int runs) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    work();
    cpu.push_back(thread_cpu_seconds() - cpu_start);
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

inline double median_seconds(const std::function<void()>& work, int runs = 5) {
  return median_times(work, runs).wall;
}

}  // namespace quelvo::bench
