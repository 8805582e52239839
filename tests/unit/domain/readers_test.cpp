/*
 * Checks the readers for typed percentages and quantities, which share comma and point as decimal
 * signs but differ in range and number of decimals.
 */
#include "domain/readers.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

// An empty value means the text must be refused.
struct Case {
  const char* typed;
  std::optional<double> value;
};

// Digits are needed on both sides of the separator, so 12. and ,5 fail. 1.000 is refused for its
// three decimals, not read as a thousand.
TEST(ReadPercentage, AcceptsUpToTwoDecimalsFrom0To100) {
  const Case cases[] = {
      {"12,5%", 12.5},         {"100", 100.0},           {"0", 0.0},
      {" 33.33 ", 33.33},      {"100.00", 100.0},        {"100.01", std::nullopt},
      {"-1", std::nullopt},    {"12.345", std::nullopt}, {"12.", std::nullopt},
      {",5", std::nullopt},    {"", std::nullopt},       {"doce", std::nullopt},
      {"1.000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_percentage(c.typed), c.value) << c.typed;
}

// Once a comma is present, points separate thousands: 1.234,5 is 1234.5. The limits apply to the
// full value, so 99999,001 is too large and 0,000 counts as zero.
TEST(ReadQuantity, AcceptsUpToThreeDecimalsAbove0UpTo99999) {
  const Case cases[] = {
      {"0,5", 0.5},
      {"1.250", 1.25},  // unlike an amount, a point is a decimal point
      {" 2 ", 2.0},
      {"1.234,5", 1234.5},
      {"99999", 99999.0},
      {"0,001", 0.001},
      {"1 000", 1000.0},
      {"0", std::nullopt},
      {"0,000", std::nullopt},
      {"100000", std::nullopt},
      {"99999,001", std::nullopt},
      {"1.2345", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"dos", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_quantity(c.typed), c.value) << c.typed;
}

}  // namespace
}  // namespace quelvo::domain
