#include "access/names.h"

#include <gtest/gtest.h>

namespace quelvo::access {
namespace {

// Trimmed, then cut to 40 UTF-16 units: an accented letter is one unit, an emoji two, and an emoji
// that would straddle the limit is left out whole.
TEST(UserNames, StoredNameIsTrimmedThenCutToFortyUnits) {
  std::string accented;
  for (int i = 0; i < 45; ++i) accented += "é";
  std::string forty_accented;
  for (int i = 0; i < 40; ++i) forty_accented += "é";
  const std::string x38(38, 'x');
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"  " + accented + " ", forty_accented},
      {"\u00A0 Ana María \t", "Ana María"},
      {std::string(39, 'x') + " yz", std::string(39, 'x') + " "},
      {x38 + "\U0001F600", x38 + "\U0001F600"},
      {x38 + "y\U0001F600", x38 + "y"},
      {x38 + "\U0001F600z", x38 + "\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(stored_name(c.typed), c.stored) << c.typed;
}

}  // namespace
}  // namespace quelvo::access
