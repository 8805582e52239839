#pragma once
// Calendar days held as "YYYY-MM-DD" text, which compares in calendar order. "Today" is always the
// day in Buenos Aires, whatever zone the computer is set to.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::domain {

// A day list never spans more than this many days.
inline constexpr int kDayListLimit = 62;

// True for a real calendar day written "YYYY-MM-DD" (so "2025-02-29" is not one).
bool is_day_text(std::string_view text);

// The Buenos Aires day of the moment (now when none is given), from the zone's own rules.
std::string today(std::optional<std::chrono::system_clock::time_point> moment = std::nullopt);

// "2025-03-17" gives "2025-03-01"; empty text when the input is not a day.
std::string first_of_month(std::string_view day);

// "2025-03-17" shows as "17/03/2025"; empty stays empty, and text that is not a day is shown as
// it is rather than hidden.
std::string display_date(std::string_view day);

// "2026-12-14" reads "lunes, 14 de diciembre de 2026", as people in Argentina write a date in
// full; text that is not a day is shown as it is.
std::string long_date(std::string_view day);

// True when the day is not before `from` and not after `to`; an empty bound is open.
bool in_period(std::string_view day, std::string_view from, std::string_view to);

// Every day from `from` to `to` inclusive, at most kDayListLimit of them; empty when a bound is
// not a day or `from` is after `to`.
std::vector<std::string> day_list(std::string_view from, std::string_view to);

// The day that many days later (earlier when negative); empty text when the input is not a day or
// the result leaves the years 0001 to 9999.
std::string shift_date(std::string_view day, long long days);

}  // namespace quelvo::domain
