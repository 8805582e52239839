#include "domain/cuit.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(CuitCheck, VerifiesTheCheckDigit) {
  const struct {
    const char* digits;
    bool valid;
  } cases[] = {
      {"20123456786", true},
      {"20123456787", false},  // wrong check digit
      {"30500010912", true},
      {"33693450239", true},
      {"20200000030", true},  // remainder 0: check digit 0
      {"20200000081", true},  // remainder 10: check digit 1
      {"2012345678", false},
      {"201234567860", false},
      {"20-12345678-6", false},  // callers strip the dashes first
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_cuit(c.digits), c.valid) << c.digits;
}

TEST(CuitCheck, RefusesEveryNumberWhoseRemainderIs1) {
  // 5·2 + 4·0 + 3·0 + 2·0 + … gives 10 + 2 = 12, remainder 1: no check digit can make it valid.
  for (char last = '0'; last <= '9'; ++last)
    EXPECT_FALSE(is_valid_cuit(std::string("200000000") + "1" + last)) << last;
}

TEST(CuitDisplay, WritesElevenDigitsWithDashes) {
  EXPECT_EQ(cuit_display("20123456786"), "20-12345678-6");
  EXPECT_EQ(cuit_display(" 20.12345678/6 "), "20-12345678-6");
  EXPECT_EQ(cuit_display("2012345678"), "");
  EXPECT_EQ(cuit_display(""), "");
  EXPECT_EQ(digits_only("20-12345678-6"), "20123456786");
}

}  // namespace
}  // namespace quelvo::domain
