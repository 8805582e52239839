/*
 * Makes random identifiers and formats moments as UTC text. Both kinds of moment end in the
 * millisecond overload, which does the formatting, so they share one layout and fixed width.
 */
#include "domain/ids.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace quelvo::domain {

std::string new_id() {
  std::array<unsigned char, 16> bytes;
  // A failure of the random source throws, so an id is never built from unfilled bytes.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("No se pudo obtener azar para un identificador");
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

std::string time_stamp(std::chrono::system_clock::time_point moment) {
  return time_stamp(std::chrono::floor<std::chrono::milliseconds>(moment));
}

std::string time_stamp(std::chrono::sys_time<std::chrono::milliseconds> ms) {
  using namespace std::chrono;
  // Flooring to the day keeps the time of day from going negative before 1970: one millisecond
  // before the epoch gives "1969-12-31T23:59:59.999Z".
  const auto day = floor<days>(ms);
  const year_month_day date{day};
  const hh_mm_ss time{ms - day};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int{date.year()},
                unsigned{date.month()}, unsigned{date.day()},
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()));
  return buffer;
}

std::string now_stamp() { return time_stamp(std::chrono::system_clock::now()); }

}  // namespace quelvo::domain
