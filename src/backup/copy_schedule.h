#pragma once
// When the next security copy is due: 1.5 seconds after the last change of a burst, so a burst of
// changes gives one copy. Time is always given, so the waiting can be tested without waiting.
#include <chrono>
#include <optional>

namespace quelvo::backup {

class CopySchedule {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static constexpr std::chrono::milliseconds kWait{1500};
  // Even a copy asked for at once lets the windows showing the change fetch their views first:
  // building the copy of years of data takes seconds of the machine's memory and slowed every
  // window's answer to the same save by half.
  static constexpr std::chrono::milliseconds kSettle{300};

  // A change: the copy moves to 1.5 seconds from now.
  void changed(TimePoint now) { due_ = now + kWait; }
  // A copy asked for at once (the sync trigger without a server, a restore, a new folder).
  void at_once(TimePoint now) { due_ = now + kSettle; }
  std::optional<TimePoint> due() const { return due_; }
  // True, and nothing due any more, when the copy's time has come.
  bool take_if_due(TimePoint now) {
    if (!due_ || now < *due_) return false;
    due_.reset();
    return true;
  }

 private:
  std::optional<TimePoint> due_;
};

}  // namespace quelvo::backup
