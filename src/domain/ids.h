#pragma once
// Identifiers and time stamps every record carries.
#include <chrono>
#include <string>

namespace quelvo::domain {

// A new version-4 UUID in lower case ("3f2b…-4…"), from the system's strong random source.
std::string new_id();

// The moment as "2025-03-17T14:05:09.123Z": UTC, milliseconds, trailing Z.
std::string time_stamp(std::chrono::system_clock::time_point moment);
// The same for a moment in milliseconds, which reaches the years 0001 to 9999 that the clock's
// own nanoseconds do not.
std::string time_stamp(std::chrono::sys_time<std::chrono::milliseconds> moment);
// The current moment as a time stamp.
std::string now_stamp();

}  // namespace quelvo::domain
