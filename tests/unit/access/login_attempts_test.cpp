/*
 * Checks the record of failed logins, a JSON object that maps a key to a failure count, "fallos",
 * and a lock end in milliseconds, "hasta". The time is passed into each call, so the edges of a
 * lock can be tested to the millisecond. Stored text or fields of the wrong kind count as no
 * failures.
 */
#include "access/login_attempts.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace quelvo::access {
namespace {

constexpr std::int64_t kNow = 1'700'000'000'000;

TEST(LoginAttempts, UnreadableStoredEntryCountsAsEmpty) {
  for (const char* stored : {"", "no es json", "[1,2]", "\"x\"", "{\"a\":"})
    EXPECT_TRUE(read_attempts(stored).empty()) << stored;
  EXPECT_EQ(boost::json::serialize(read_attempts(R"({"k":{"fallos":2,"hasta":0}})")),
            R"({"k":{"fallos":2,"hasta":0}})");
}

// A known user is keyed by id whatever was typed. Otherwise the name is trimmed, lower-cased and
// stripped of accents, and "nombre:" keeps it apart from the ids.
TEST(LoginAttempts, KeyIsTheUserOrTheComparisonFormOfTheName) {
  const User jose{"u-1", "José", "ventas", true, {}, "", ""};
  EXPECT_EQ(attempt_key(&jose, "JOSE"), "u-1");
  EXPECT_EQ(attempt_key(nullptr, "  JOSÉ Pérez "), "nombre:jose perez");
  EXPECT_EQ(attempt_key(nullptr, "JOSÉ"), attempt_key(nullptr, "jose"));
}

// The fifth failure returns true, sets the count to 0 and ends the lock at kNow + 60,000. That end
// is exclusive: 59,999 ms later is still locked, 60,000 is not.
TEST(LoginAttempts, EveryFifthFailureLocksForAMinute) {
  boost::json::object attempts;
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(record_failure(attempts, "k", kNow)) << n;
  EXPECT_EQ(boost::json::serialize(attempts), R"({"k":{"fallos":4,"hasta":0}})");
  EXPECT_TRUE(record_failure(attempts, "k", kNow));
  EXPECT_EQ(attempts.at("k").at("fallos"), 0);
  EXPECT_EQ(attempts.at("k").at("hasta"), kNow + 60'000);
  EXPECT_TRUE(is_locked(attempts, "k", kNow + 59'999));
  EXPECT_FALSE(is_locked(attempts, "k", kNow + 60'000));
  EXPECT_FALSE(is_locked(attempts, "other", kNow));

  // The count starts again after the lock.
  EXPECT_FALSE(record_failure(attempts, "k", kNow + 60'000));
  EXPECT_EQ(boost::json::serialize(attempts.at("k")), R"({"fallos":1,"hasta":0})");
  clear(attempts, "k");
  EXPECT_TRUE(attempts.empty());
}

TEST(LoginAttempts, UnreadableEntriesReadAsNoFailures) {
  for (const char* stored :
       {R"({"k":"x"})", R"({"k":{"fallos":"4","hasta":"9e99"}})", R"({"k":null})", R"({"k":{}})"}) {
    boost::json::object attempts = boost::json::parse(stored).as_object();
    EXPECT_FALSE(is_locked(attempts, "k", kNow)) << stored;
    EXPECT_FALSE(record_failure(attempts, "k", kNow)) << stored;
    EXPECT_EQ(attempts.at("k").at("fallos"), 1) << stored;
  }
  // 1e300 is a number but far beyond a 64-bit integer. It still reads as a very large value:
  // locked now, and locking again on the next failure.
  boost::json::object huge =
      boost::json::parse(R"({"k":{"fallos":1e300,"hasta":1e300}})").as_object();
  EXPECT_TRUE(is_locked(huge, "k", kNow));
  EXPECT_TRUE(record_failure(huge, "k", kNow));
}

}  // namespace
}  // namespace quelvo::access
