/*
 * Checks how a stored row of numbers is brought into a usable state, with a fixed set of keys,
 * each holding a whole number no lower than its starting one.
 */
#include "domain/numbering.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace quelvo::domain {
namespace {

// B stored as 12 is raised to 39, while A at 120 stays. Fractions, text and numbers above 99999999
// fall back to the starting number; 40.0 counts as whole. The unknown key P is dropped.
TEST(NumberingTest, StoredNumbersNeverGoBelowTheStartingOnes) {
  struct Case {
    const char* stored;
    const char* normalised;
  };
  for (const Case& c : {
           Case{R"({})", R"({"A":9,"B":39,"NCA":0,"NCB":0,"X":0})"},
           Case{R"({"A":120,"B":12,"NCA":3,"X":7,"P":5})",
                R"({"A":120,"B":39,"NCA":3,"NCB":0,"X":7})"},
           Case{R"({"A":10.5,"B":"50","NCA":-1,"NCB":100000000})",
                R"({"A":9,"B":39,"NCA":0,"NCB":0,"X":0})"},
           Case{R"({"A":99999999,"B":40.0})", R"({"A":99999999,"B":40,"NCA":0,"NCB":0,"X":0})"},
       }) {
    EXPECT_EQ(normalised_numbering(boost::json::parse(c.stored).as_object()),
              boost::json::parse(c.normalised).as_object())
        << c.stored;
  }
}

}  // namespace
}  // namespace quelvo::domain
