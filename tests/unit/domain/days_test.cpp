/*
 * Checks calendar arithmetic on days kept as YYYY-MM-DD text. A moment enters through today, which
 * picks the Buenos Aires day; the other functions take and return such text without any clock or
 * zone. Text that is no real day is answered with an empty result rather than an error, except by
 * display_date, which hands it back.
 */
#include "domain/days.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Builds a moment from UTC calendar fields, so the expected days do not depend on the zone of the
// machine running the tests.
system_clock::time_point utc(int y, unsigned m, unsigned d, int hour, int minute) {
  using namespace std::chrono;
  // sys_days counts whole days from the epoch in UTC; the sum is in minutes and converts without
  // loss to the clock's finer unit.
  return sys_days{year{y} / m / d} + hours{hour} + minutes{minute};
}

// The day changes at 03:00 UTC under the usual offset: 02:59 still belongs to the 14th and 03:00
// opens the 15th. The same shift can move the year back as well.
TEST(Today, IsTheBuenosAiresDay) {
  const struct {
    system_clock::time_point moment;
    const char* day;
  } cases[] = {
      // Just after midnight UTC it is still the evening before in Buenos Aires (UTC−3).
      {utc(2025, 3, 15, 0, 30), "2025-03-14"},
      {utc(2025, 3, 15, 2, 59), "2025-03-14"},
      {utc(2025, 3, 15, 3, 0), "2025-03-15"},
      {utc(2025, 12, 31, 23, 59), "2025-12-31"},
      {utc(2026, 1, 1, 1, 0), "2025-12-31"},
      // In the summer of 2008/09 Buenos Aires kept daylight time (UTC−2): a fixed offset of three
      // hours would put this moment on the 14th.
      {utc(2009, 1, 15, 2, 30), "2009-01-15"},
  };
  for (const auto& c : cases) EXPECT_EQ(today(c.moment), c.day);
}

// Calling without an argument must follow the same zone rule as passing the present moment.
TEST(Today, WithoutAMomentIsTheCurrentDay) {
  const std::string now = today();
  EXPECT_TRUE(is_day_text(now)) << now;
  EXPECT_EQ(now, today(system_clock::now()));
}

// 2000 is a leap year because 400 divides it; 1900 is not. The shape is strict too: two-digit
// months, ASCII digits, nothing after the day, and no year 0000.
TEST(DayText, AcceptsOnlyRealCalendarDays) {
  for (const char* day : {"2025-03-17", "2024-02-29", "2000-02-29", "9999-12-31"})
    EXPECT_TRUE(is_day_text(day)) << day;
  for (const char* text : {"", "2025-02-29", "1900-02-29", "2025-13-01", "2025-00-10", "2025-3-17",
                           "2025/03/17", "2025-03-17T00:00", "0000-01-01", "２０２５-03-17"})
    EXPECT_FALSE(is_day_text(text)) << text;
}

// Text that is not a day gives an empty string, which callers have to expect.
TEST(FirstOfMonth, KeepsYearAndMonth) {
  EXPECT_EQ(first_of_month("2025-03-17"), "2025-03-01");
  EXPECT_EQ(first_of_month("2024-12-31"), "2024-12-01");
  EXPECT_EQ(first_of_month(""), "");
  EXPECT_EQ(first_of_month("marzo"), "");
}

// Unlike first_of_month, unreadable text comes back unchanged, so whatever was stored can still be
// shown.
TEST(DisplayDate, WritesDayMonthYear) {
  EXPECT_EQ(display_date("2025-03-07"), "07/03/2025");
  EXPECT_EQ(display_date(""), "");
  EXPECT_EQ(display_date("sin fecha"), "sin fecha");
}

// Both bounds belong to the period. An empty bound sets no limit on its side, but an empty day is
// not inside a period that has a start.
TEST(InPeriod, TreatsEmptyBoundsAsOpen) {
  const struct {
    const char* day;
    const char* from;
    const char* to;
    bool inside;
  } cases[] = {
      {"2025-03-10", "2025-03-01", "2025-03-31", true},
      {"2025-03-01", "2025-03-01", "2025-03-31", true},
      {"2025-03-31", "2025-03-01", "2025-03-31", true},
      {"2025-02-28", "2025-03-01", "2025-03-31", false},
      {"2025-04-01", "2025-03-01", "2025-03-31", false},
      {"1999-01-01", "", "2025-03-31", true},
      {"2099-01-01", "2025-03-01", "", true},
      {"2099-01-01", "", "", true},
      {"", "2025-03-01", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(in_period(c.day, c.from, c.to), c.inside)
        << c.day << " in " << c.from << ".." << c.to;
}

// Both ends are listed, so equal bounds give one day, and 2024-02-28 to 2024-03-01 gives three:
// the 28th, the 29th and the 1st.
TEST(DayList, StepsOverMonthEnds) {
  const std::vector<std::string> expected = {"2025-02-27", "2025-02-28", "2025-03-01",
                                             "2025-03-02"};
  EXPECT_EQ(day_list("2025-02-27", "2025-03-02"), expected);
  EXPECT_EQ(day_list("2024-02-28", "2024-03-01").size(), 3u);  // leap year
  EXPECT_EQ(day_list("2025-03-17", "2025-03-17"), std::vector<std::string>{"2025-03-17"});
}

// A day that does not exist, such as 30 February, counts as a missing bound and is not moved to a
// nearby one.
TEST(DayList, IsEmptyForReversedOrMissingBounds) {
  EXPECT_TRUE(day_list("2025-03-02", "2025-02-27").empty());
  EXPECT_TRUE(day_list("", "2025-03-02").empty());
  EXPECT_TRUE(day_list("2025-03-02", "").empty());
  EXPECT_TRUE(day_list("2025-02-30", "2025-03-02").empty());
}

// A longer range is cut without an error. The last day kept, 3 March, is the 62nd of 2025 (31 + 28
// + 3).
TEST(DayList, StopsAfterTheLimit) {
  const auto days = day_list("2025-01-01", "2025-12-31");
  // Stops the test on a wrong size, because back() on an empty vector is undefined.
  ASSERT_EQ(days.size(), static_cast<std::size_t>(kDayListLimit));
  EXPECT_EQ(days.back(), "2025-03-03");
}

// 365 days from 2025-03-17 lands on the same date because no 29 February lies between. A result
// past year 9999 would not fit four digits and gives an empty string, as does a shift as large as
// 2^40 days.
TEST(ShiftDate, RollsOverMonthsAndYears) {
  const struct {
    const char* day;
    long long days;
    const char* shifted;
  } cases[] = {
      {"2025-03-17", 0, "2025-03-17"},
      {"2025-01-31", 1, "2025-02-01"},
      {"2025-02-28", 1, "2025-03-01"},
      {"2024-02-28", 1, "2024-02-29"},
      {"2025-12-31", 1, "2026-01-01"},
      {"2025-03-01", -1, "2025-02-28"},
      {"2025-01-01", -1, "2024-12-31"},
      {"2025-03-17", 365, "2026-03-17"},
      {"2025-03-17", -30, "2025-02-15"},
      {"2025-02-30", 1, ""},
      {"", 1, ""},
      {"ayer", 1, ""},
      {"9999-12-31", 1, ""},
      {"2025-03-17", 1LL << 40, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shift_date(c.day, c.days), c.shifted) << c.day << c.days;
}

}  // namespace
}  // namespace quelvo::domain
