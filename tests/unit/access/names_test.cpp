#include "access/names.h"

#include <gtest/gtest.h>

namespace quelvo::access {
namespace {

TEST(UserNames, CountAndCutByCharactersNotBytes) {
  EXPECT_EQ(character_count("José"), 4u);
  EXPECT_EQ(character_count(""), 0u);
  EXPECT_EQ(character_count("a\xFF"
                            "b"),
            3u);  // a stray byte is one character
  EXPECT_EQ(first_characters("Ñandú", 4), "Ñand");
  EXPECT_EQ(first_characters("Ñandú", 5), "Ñandú");
  EXPECT_EQ(first_characters("Ñandú", 9), "Ñandú");
  EXPECT_EQ(first_characters("ab", 0), "");
}

TEST(UserNames, StoredNameIsTrimmedThenCutToForty) {
  std::string accented;
  for (int i = 0; i < 45; ++i) accented += "é";
  const std::string stored = stored_name("  " + accented + " ");
  EXPECT_EQ(character_count(stored), 40u);
  EXPECT_EQ(stored.size(), 80u);
  EXPECT_EQ(stored_name("\u00A0 Ana María \t"), "Ana María");
  EXPECT_EQ(stored_name(std::string(39, 'x') + " yz"), std::string(39, 'x') + " ");
}

}  // namespace
}  // namespace quelvo::access
