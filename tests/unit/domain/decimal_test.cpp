/*
 * Checks the number handling where binary fractions would give wrong answers. Text goes through
 * parse_decimal, which keeps the written digits, and then round_scaled, which moves the point and
 * rounds to a 64-bit integer. Doubles have their own rounding, whole-number and text functions.
 * Halves go toward positive infinity on both ways, and results that do not fit come back as
 * nullopt.
 */
#include "domain/decimal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelvo::domain {
namespace {

// Simply adding 0.5 and taking the floor would fail here: 0.49999999999999994 + 0.5 becomes 1 in
// binary, and 4503599627370497 + 0.5 becomes ...498.
TEST(RoundHalfUp, BehavesAsMathRound) {
  const struct {
    double value;
    double rounded;
  } cases[] = {
      {2.5, 3},
      {-2.5, -2},
      {-2.6, -3},
      {0.49999999999999994, 0},
      {-0.5, 0},
      {1e300, 1e300},
      {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_up(c.value), c.rounded) << c.value;
}

// As a double 1.005 lies just below its written value, yet its digits give 100.5 and so 101. In
// the last row the scaled 9223372036854775807.5 rounds up past the 64-bit limit, hence nullopt.
TEST(RoundScaled, ScalesTheDigitsAsWritten) {
  const struct {
    const char* text;
    int places;
    std::optional<std::int64_t> scaled;
  } cases[] = {
      {"1.005", 2, 101},
      {"-1.005", 2, -100},  // a negative half goes toward positive infinity
      {"-1.0051", 2, -101},
      {"0.0049999", 2, 0},
      {"0.005", 2, 1},
      {"0.0005", 2, 0},
      {"12", 3, 12000},
      {"1.5e-2", 2, 2},
      {"00012.340", 2, 1234},
      {"0e999999999999", 2, 0},
      {"9223372036854775807", 0, 9223372036854775807},
      {"9223372036854775808", 0, std::nullopt},
      {"92233720368547758.07", 2, 9223372036854775807},
      {"92233720368547758.075", 2, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto number = parse_decimal(c.text);
    // The next line dereferences the number, so a failed parse has to stop here.
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(round_scaled(*number, c.places), c.scaled) << c.text;
  }
}

// The whole text must be a number: surrounding blanks are refused, not trimmed.
TEST(ParseDecimal, RefusesWhatIsNotANumber) {
  for (const char* text : {"", ".", "-", "+.", "1..2", "1.2.3", "1e", "1e+", "0x10", " 1", "1 ",
                           "Infinity", "NaN", "1,5"})
    EXPECT_FALSE(parse_decimal(text)) << text;
}

TEST(ShortestText, WritesDoublesAsTheyReadBack) {
  EXPECT_EQ(shortest_text(-34.6037), "-34.6037");
  EXPECT_EQ(shortest_text(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(shortest_text(-58.0), "-58");
}

// 9.3e18 is above the largest 64-bit integer, about 9.22e18.
TEST(ToWhole, RoundsAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(to_whole(99.5), 100);
  EXPECT_EQ(to_whole(-99.5), -99);
  EXPECT_EQ(to_whole(9.3e18), std::nullopt);
  EXPECT_EQ(to_whole(std::nan("")), std::nullopt);
}

}  // namespace
}  // namespace quelvo::domain
