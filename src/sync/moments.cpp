/*
 * Turns time stamps into microseconds since the epoch, so they compare as moments and not as text.
 * read_moment walks the stamp from left to right with an index that must finish exactly at its
 * end; compare_moments builds on it, and stamp_of_micros goes the other way.
 */
#include "sync/moments.h"

#include <charconv>
#include <chrono>

#include "domain/ids.h"

namespace quelvo::sync {
namespace {

// Succeeds only if the number fills all count characters: 1x fails for a count of 2, as does a
// text that ends too early.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, out);
  return error == std::errc() && end == text.data() + at + count;
}

}  // namespace

std::optional<std::int64_t> read_moment(std::string_view stamp) {
  using namespace std::chrono;
  int y, mo, d, h = 0, mi = 0, s = 0;
  // The size test comes before stamp[4] and stamp[7] are read, so a short text never reads past
  // its end.
  if (!digits(stamp, 0, 4, y) || stamp.size() < 10 || stamp[4] != '-' || !digits(stamp, 5, 2, mo) ||
      stamp[7] != '-' || !digits(stamp, 8, 2, d))
    return std::nullopt;
  std::size_t at = 10;
  std::int64_t micros = 0;
  if (at < stamp.size() && (stamp[at] == 'T' || stamp[at] == ' ')) {
    if (!digits(stamp, at + 1, 2, h) || stamp.size() < at + 9 || stamp[at + 3] != ':' ||
        !digits(stamp, at + 4, 2, mi) || stamp[at + 6] != ':' || !digits(stamp, at + 7, 2, s))
      return std::nullopt;
    at += 9;
    if (at < stamp.size() && stamp[at] == '.') {
      ++at;
      // The first decimal is worth 100000 microseconds, the next 10000, so .123 gives 123000.
      // After six decimals the scale is 0 and further digits add nothing.
      int scale = 100000;
      while (at < stamp.size() && stamp[at] >= '0' && stamp[at] <= '9') {
        micros += (stamp[at] - '0') * scale;
        scale /= 10;
        ++at;
      }
    }
  }
  std::int64_t offset_minutes = 0;
  if (at < stamp.size()) {
    char sign = stamp[at];
    if (sign == 'Z' || sign == 'z') {
      ++at;
    } else if (sign == '+' || sign == '-') {
      int oh = 0, om = 0;
      if (!digits(stamp, at + 1, 2, oh)) return std::nullopt;
      std::size_t next = at + 3;
      if (next < stamp.size() && stamp[next] == ':') ++next;
      if (next < stamp.size() && !digits(stamp, next, 2, om)) return std::nullopt;
      if (next < stamp.size()) next += 2;
      offset_minutes = (sign == '-' ? -1 : 1) * (oh * 60 + om);
      at = next;
    }
  }
  if (at != stamp.size()) return std::nullopt;
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::int64_t seconds = sys_days{date}.time_since_epoch() / std::chrono::seconds(1);
  // Subtracting the offset leads to UTC: 14:05:09+02:00 has an offset of 120 minutes and becomes
  // 12:05:09. A stamp without an offset counts as UTC.
  seconds += h * 3600 + mi * 60 + s - offset_minutes * 60;
  return seconds * 1000000 + micros;
}

int compare_moments(std::string_view a, std::string_view b) {
  auto x = read_moment(a);
  auto y = read_moment(b);
  if (x == y) return 0;
  if (!x) return -1;
  if (!y) return 1;
  return *x < *y ? -1 : 1;
}

std::string stamp_of_micros(std::int64_t micros) {
  // Through milliseconds, not the clock's nanoseconds: a server's stamp may lie centuries ahead.
  using namespace std::chrono;
  return domain::time_stamp(floor<milliseconds>(sys_time<microseconds>(microseconds(micros))));
}

}  // namespace quelvo::sync
