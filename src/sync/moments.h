#pragma once
// Time stamps as moments. Devices write "2025-03-17T14:05:09.123Z"; the server answers
// "2025-03-17T14:05:09.123456+00:00". Both are read to microseconds since the epoch, so two forms
// of the same moment compare equal. A missing or unreadable stamp is earlier than any moment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::sync {

std::optional<std::int64_t> read_moment(std::string_view stamp);

// -1, 0 or 1; missing stamps are the earliest and equal to each other.
int compare_moments(std::string_view a, std::string_view b);
inline bool later(std::string_view a, std::string_view b) { return compare_moments(a, b) > 0; }
inline bool same_moment(std::string_view a, std::string_view b) {
  return compare_moments(a, b) == 0;
}

// The stamp of a moment in microseconds, in the devices' form (milliseconds, trailing Z).
std::string stamp_of_micros(std::int64_t micros);

}  // namespace quelvo::sync
