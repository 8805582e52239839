// Days as they come in records, files and addresses ("YYYY-MM-DD"), and the moments (time stamps)
// of the server and of ARCA. The first line is the day, the second a bound, the third a shift.
#include <cstdint>
#include <string>

#include "domain/days.h"
#include "fuzz_input.h"
#include "invoicing/arca_ticket.h"
#include "sync/moments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelvo::domain;
  const auto lines = quelvo::fuzz::lines_of(quelvo::fuzz::text_of(data, size));
  const std::string_view day = lines[0];
  const std::string_view other = lines.size() > 1 ? lines[1] : std::string_view();
  std::uint64_t mixed = 0;
  if (lines.size() > 2)
    for (char c : lines[2]) mixed = mixed * 31 + static_cast<unsigned char>(c);
  const auto shift = static_cast<long long>(mixed);
  const bool is_day = is_day_text(day);
  if (is_day && first_of_month(day).empty()) __builtin_trap();
  (void)display_date(day);
  (void)long_date(day);
  (void)in_period(day, other, other);
  if (day_list(day, other).size() > static_cast<std::size_t>(kDayListLimit)) __builtin_trap();
  const std::string shifted = shift_date(day, shift);
  if (!shifted.empty() && !is_day_text(shifted)) __builtin_trap();
  if (const auto micros = quelvo::sync::read_moment(day))
    (void)quelvo::sync::stamp_of_micros(*micros);
  (void)quelvo::sync::compare_moments(day, other);
  (void)quelvo::invoicing::moment_ms(day);
  return 0;
}
