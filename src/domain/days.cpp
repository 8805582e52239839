/*
 * Reads, checks, formats and shifts calendar days held as text. Most functions pass their input
 * through read_day, the strict parser, and fall back to empty text or to the input itself when it
 * refuses. Arithmetic is done on std::chrono civil days, which need no time zone; ICU is used just
 * by today, where a moment has to become a day in Buenos Aires. That calendar is kept per thread
 * and has its time set again on each call.
 */
#include "domain/days.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "store/ordered_index.h"

namespace quelvo::domain {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// The text must reach at least `from + count` characters, since nothing here checks its length;
// read_day tests for size 10 first.
bool digits_at(std::string_view text, std::size_t from, std::size_t count) {
  return std::all_of(text.begin() + from, text.begin() + from + count,
                     [](char c) { return c >= '0' && c <= '9'; });
}

int number_at(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// The shape is settled before any number is read: ten characters, hyphens at positions 4 and 7,
// digits elsewhere. That keeps number_at free of signs, blanks and overflow.
std::optional<year_month_day> read_day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits_at(text, 0, 4) ||
      !digits_at(text, 5, 2) || !digits_at(text, 8, 2))
    return std::nullopt;
  const year_month_day date{year{number_at(text, 0, 4)},
                            month{static_cast<unsigned>(number_at(text, 5, 2))},
                            day{static_cast<unsigned>(number_at(text, 8, 2))}};
  // ok() refuses days such as February 30, but it accepts year 0, which is why the first year is
  // tested separately.
  if (!date.ok() || int{date.year()} < kFirstYear) return std::nullopt;
  return date;
}

std::string day_text(int y, unsigned m, unsigned d) {
  // Years 1 to 9999 take ten characters and the terminator, which fits; the zero padding is what
  // makes the texts compare in calendar order.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", y, m, d);
  return buffer;
}

std::string day_text(const year_month_day& date) {
  return day_text(int{date.year()}, unsigned{date.month()}, unsigned{date.day()});
}

std::unique_ptr<icu::Calendar> buenos_aires_calendar() {
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone("America/Argentina/Buenos_Aires"));
  // ICU answers an unknown zone name with its "unknown" zone, which behaves as GMT, instead of
  // failing. Without this test, today would quietly change day at the wrong hour.
  if (*zone == icu::TimeZone::getUnknown())
    throw std::runtime_error("ICU no conoce la zona horaria de Buenos Aires");
  UErrorCode status = U_ZERO_ERROR;
  // The calendar constructor adopts the zone, hence release(): keeping it in the unique_ptr as
  // well would free it twice.
  auto calendar =
      std::make_unique<icu::GregorianCalendar>(zone.release(), icu::Locale::getRoot(), status);
  if (U_FAILURE(status)) throw std::runtime_error("No se pudo crear el calendario de Buenos Aires");
  return calendar;
}

}  // namespace

bool is_day_text(std::string_view text) { return read_day(text).has_value(); }

std::string today(std::optional<std::chrono::system_clock::time_point> moment) {
  // A calendar is costly to build and not safe to share between threads: one per thread.
  thread_local const std::unique_ptr<icu::Calendar> calendar = buenos_aires_calendar();
  // ICU counts milliseconds since 1970 as a double. Flooring, unlike truncating, also keeps
  // moments before 1970 in the millisecond they belong to.
  const auto at = std::chrono::floor<std::chrono::milliseconds>(
      moment.value_or(std::chrono::system_clock::now()));
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(static_cast<UDate>(at.time_since_epoch().count()), status);
  const int32_t y = calendar->get(UCAL_EXTENDED_YEAR, status);
  // ICU months start at 0, so January needs the 1 added. One status runs through all these calls,
  // because ICU functions do nothing once it holds a failure; a single test at the end covers
  // them.
  const int32_t m = calendar->get(UCAL_MONTH, status) + 1;
  const int32_t d = calendar->get(UCAL_DATE, status);
  if (U_FAILURE(status)) throw std::runtime_error("No se pudo calcular la fecha de hoy");
  return day_text(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

std::string first_of_month(std::string_view day) {
  if (!is_day_text(day)) return "";
  // The first eight characters are "YYYY-MM-", so only the day part is replaced.
  return std::string(day.substr(0, 8)) + "01";
}

std::string long_date(std::string_view day) {
  static constexpr std::string_view kWeekdays[] = {"domingo", "lunes",   "martes", "miércoles",
                                                   "jueves",  "viernes", "sábado"};
  static constexpr std::string_view kMonths[] = {"enero",      "febrero", "marzo",     "abril",
                                                 "mayo",       "junio",   "julio",     "agosto",
                                                 "septiembre", "octubre", "noviembre", "diciembre"};
  const std::optional<year_month_day> date = read_day(day);
  if (!date) return std::string(day);
  const std::chrono::weekday weekday{sys_days{*date}};
  // c_encoding counts from Sunday as 0, which fixes the order of kWeekdays, while months count
  // from 1 and need the 1 taken off. The day is written without a leading zero, as in "5 de marzo
  // de 2025".
  return std::string(kWeekdays[weekday.c_encoding()]) + ", " +
         std::to_string(static_cast<unsigned>(date->day())) + " de " +
         std::string(kMonths[static_cast<unsigned>(date->month()) - 1]) + " de " +
         std::to_string(static_cast<int>(date->year()));
}

std::string display_date(std::string_view day) {
  if (!is_day_text(day)) return std::string(day);
  std::string out;
  out.append(day.substr(8, 2)).append("/").append(day.substr(5, 2)).append("/");
  return out.append(day.substr(0, 4));
}

// The same test the store's index by day answers, so a rule that walks rows and one that asks the
// index agree on every odd day text.
bool in_period(std::string_view day, std::string_view from, std::string_view to) {
  return store::text_between(day, from, to);
}

// A longer range is cut at its end, not refused: 2025-01-01 to 2025-12-31 gives 62 days and stops
// at 2025-03-03. With `from` after `to` the loop never runs.
std::vector<std::string> day_list(std::string_view from, std::string_view to) {
  std::vector<std::string> days;
  const auto first = read_day(from);
  const auto last = read_day(to);
  if (!first || !last) return days;
  // Whole days on the civil calendar have no zone, so no daylight change can skip or repeat one.
  for (sys_days d = sys_days{*first};
       d <= sys_days{*last} && days.size() < static_cast<std::size_t>(kDayListLimit); ++d)
    days.push_back(day_text(year_month_day{d}));
  return days;
}

std::string shift_date(std::string_view day, long long days) {
  const auto start = read_day(day);
  // Beyond this no shift can land inside the years a day text can hold.
  constexpr long long kSpan = 4'000'000;
  // The limit is tested before the addition, so a huge count cannot overflow the day arithmetic or
  // leave the years std::chrono can represent. Years 1 to 9999 span about 3.65 million days, so no
  // valid shift is lost.
  if (!start || days > kSpan || days < -kSpan) return "";
  const year_month_day shifted{sys_days{*start} + std::chrono::days{days}};
  // A shift inside the span can still leave the four-digit years: one day after 9999-12-31 gives
  // empty text.
  if (int{shifted.year()} < kFirstYear || int{shifted.year()} > kLastYear) return "";
  return day_text(shifted);
}

}  // namespace quelvo::domain
