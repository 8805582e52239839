#include "domain/versions.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(IsNewerVersion, ComparesPartsAsNumbers) {
  const struct {
    const char* installed;
    const char* offered;
    bool newer;
  } cases[] = {
      {"1.2.9", "1.2.10", true},
      {"1.2.10", "1.2.9", false},
      {"1.2.32", "1.2.32", false},
      {"1.2.32", "1.3", true},
      {"1.2", "1.2.0", false},  // a missing part counts as 0
      {"1.2", "1.2.1", true},
      {"1.2.1", "1.2", false},
      {"1.2.3", "1.2.x", false},  // an offered part that is not a number
      {"1.2.3", "1.2.-4", false},
      {"1.2.3", "1..4", false},
      {"", "2.0.0", false},
      {"1.2.3", "", false},
      {"1.x.3", "1.1", true},  // a damaged installed part counts as 0
      {"1.2.32", " 1.2.33 ", true},
      {"1.2.007", "1.2.8", true},
      {"1.2.99999999999999999999", "1.2.100000000000000000000", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_newer_version(c.installed, c.offered), c.newer)
        << c.installed << " → " << c.offered;
}

}  // namespace
}  // namespace quelvo::domain
