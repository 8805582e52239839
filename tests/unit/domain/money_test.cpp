/*
 * Checks money held as whole cents in 64-bit integers, in both directions. The three format
 * functions write cents for display, for plain text and with a decimal point. cents_reading takes
 * values from data: doubles, numeric text or JSON. read_money_text takes what a person typed,
 * where points and commas mean something else. Input that is no amount, or does not fit, gives
 * nullopt.
 */
#include "domain/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelvo::domain {
namespace {

// The smallest 64-bit value is included because it has no positive counterpart: negating it to get
// the digits would overflow. Only the decimal form leaves out the thousands separators.
TEST(MoneyFormat, GroupsThousandsAndPutsTheSignFirst) {
  const struct {
    std::int64_t cents;
    const char* money;
    const char* plain;
    const char* decimal;
  } cases[] = {
      {0, "$ 0,00", "0,00", "0.00"},
      {5, "$ 0,05", "0,05", "0.05"},
      {-5, "-$ 0,05", "-0,05", "-0.05"},
      {-150, "-$ 1,50", "-1,50", "-1.50"},
      {99999, "$ 999,99", "999,99", "999.99"},
      {100000, "$ 1.000,00", "1.000,00", "1000.00"},
      {123456, "$ 1.234,56", "1.234,56", "1234.56"},
      {-123456, "-$ 1.234,56", "-1.234,56", "-1234.56"},
      {123456789, "$ 1.234.567,89", "1.234.567,89", "1234567.89"},
      {std::numeric_limits<std::int64_t>::min(), "-$ 92.233.720.368.547.758,08",
       "-92.233.720.368.547.758,08", "-92233720368547758.08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_money(c.cents), c.money);
    EXPECT_EQ(format_money_plain(c.cents), c.plain);
    EXPECT_EQ(decimal_money_text(c.cents), c.decimal);
  }
}

// Rounding follows the decimal digits of the number, not its binary product with 100. So -0.015 is
// -1.5 cents and goes up to -1, and values too small for a cent become 0.
TEST(CentsReading, ScalesNumbersWithoutBinaryError) {
  const struct {
    double value;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {1234.50, 123450},
      {4500.5, 450050},
      {0.29, 29},    // 0.29 × 100 is 28.999999999999996 in binary
      {1.005, 101},  // the half of a cent written by the server rounds up
      {-1.5, -150},
      {-0.005, 0},  // a negative half rounds toward positive infinity
      {-0.015, -1},
      {5e-324, 0},
      {-5e-324, 0},
      {1e300, std::nullopt},
      {std::nan(""), std::nullopt},
      {INFINITY, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cents_reading(c.value), c.cents) << c.value;
}

TEST(CentsReading, ReadsNumericTextExactly) {
  const struct {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"1234.50", 123450}, {" 4500.5 ", 450050},  {"-12", -1200},          {".5", 50},
      {"1e3", 100000},     {"0.125", 13},         {"-0.125", -12},         {"abc", std::nullopt},
      {"", std::nullopt},  {"1,5", std::nullopt}, {"1e400", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(cents_reading(c.text), c.cents) << c.text;
}

TEST(CentsReading, TakesJsonNumbersAndNumericText) {
  EXPECT_EQ(cents_reading(boost::json::value(12)), 1200);
  EXPECT_EQ(cents_reading(boost::json::value(12.34)), 1234);
  EXPECT_EQ(cents_reading(boost::json::value("12.34")), 1234);
  // The number itself fits in 64 bits, but as pesos it has to be multiplied by 100 and no longer
  // does.
  EXPECT_EQ(cents_reading(boost::json::value(std::numeric_limits<std::int64_t>::max())),
            std::nullopt);
  EXPECT_EQ(cents_reading(boost::json::value(nullptr)), std::nullopt);
  EXPECT_EQ(cents_reading(boost::json::value(true)), std::nullopt);
}

// A comma is the decimal sign. Without one, a single point followed by three digits separates
// thousands, so 4.500 is 450000 cents, while 4500.5 and 1.5 have a decimal point. Halves round
// away from zero here: -0,005 gives -1, where cents_reading(-0.005) gives 0. Exponents are
// refused.
TEST(ReadMoneyText, ReadsWhatPeopleType) {
  const struct {
    const char* typed;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"$ 4.500", 450000},
      {"4500,5", 450050},
      {"4.500,50", 450050},
      {"4500.5", 450050},
      {"-20", -2000},
      {"1.2.3", 12300},  // several points are all thousands separators
      {"1.234.567", 123456700},
      {"1.5", 150},
      {"  $\u00A01.234,56 ", 123456},  // as a formatted amount is often pasted
      {"0,005", 1},
      {"-0,005", -1},  // the sign is put back after rounding
      {"12", 1200},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"  $ ", std::nullopt},
      {"4,500,00", std::nullopt},
      {"4.500,", std::nullopt},
      {"$$5", std::nullopt},
      {"--5", std::nullopt},
      {"1e3", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_money_text(c.typed), c.cents) << c.typed;
}

// A plain amount put into an input field must read back unchanged: 123456 is written 1.234,56 and
// read as 123456. Cents below one peso and negative amounts are covered too.
TEST(ReadMoneyText, ReadsBackWhatThePlainFormatWrites) {
  for (std::int64_t cents : {0LL, 7LL, 123456LL, -98765432LL})
    EXPECT_EQ(read_money_text(format_money_plain(cents)), cents);
}

}  // namespace
}  // namespace quelvo::domain
