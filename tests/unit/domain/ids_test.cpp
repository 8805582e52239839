/*
 * Checks identifiers and UTC time stamps. Identifiers are matched against the version 4 UUID shape
 * and must differ from one another. Stamps have a fixed width with the largest unit first, so for
 * four-digit years comparing them as text compares them in time.
 */
#include "domain/ids.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quelvo::domain {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

TEST(NewId, IsALowerCaseVersion4UuidWithTheStandardVariant) {
  // Version nibble 4 in the third group, variant bits 10 in the fourth.
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  // A set keeps one copy of equal texts, so its final size shows whether an identifier came twice.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = new_id();
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
}

// The moment one millisecond before the epoch must borrow from the day before, not show a negative
// part.
TEST(TimeStamp, IsUtcWithMillisecondsAndZ) {
  const struct {
    long long ms_since_epoch;
    const char* stamp;
  } cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1742220309123, "2025-03-17T14:05:09.123Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(time_stamp(system_clock::time_point(milliseconds(c.ms_since_epoch))), c.stamp);
}

// Rounding 999999 µs would give 1000 ms and carry into the next second; cutting keeps the stamp
// from running ahead of its moment.
TEST(TimeStamp, DropsMicrosecondsInsteadOfRoundingThemUp) {
  const auto moment = system_clock::time_point(std::chrono::microseconds(999'999));
  EXPECT_EQ(time_stamp(moment), "1970-01-01T00:00:00.999Z");
}

TEST(NowStamp, StampsTheCurrentMoment) {
  const std::string before = time_stamp(system_clock::now());
  const std::string stamp = now_stamp();
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  // Less or equal, because both calls can fall in the same millisecond.
  EXPECT_LE(before, stamp);
}

}  // namespace
}  // namespace quelvo::domain
