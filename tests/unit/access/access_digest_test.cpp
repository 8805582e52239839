/*
 * Pins the digest of an access code to fixed values and checks how a stored digest is recognised
 * by its shape. A change in prefix, encoding or letter case would alter these values.
 */
#include "access/access_digest.h"

#include <gtest/gtest.h>

namespace quelvo::access {
namespace {

TEST(AccessDigest, PrefixedSha256InLowerCaseHex) {
  const struct {
    const char* code;
    const char* digest;
  } cases[] = {
      {"1234", "7292a3fc97f3f363698d2d694f28e6dca5893f5a63228aab826329606d6bac18"},
      {"12345678", "35b166101b5b085dab4acbfb4deaca5b5e109da19459835155eabb7b33fcc587"},
      {"", "09dec4fd5e2b85ddff09f0f6ed2628d2f58ab4b8e65861d85e2d7055b842ac73"},
      {"ñ1", "fef1abf884a1ef2a08f2d4b148f1c6013ad803970b66553739954d020310bccf"},  // UTF-8 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(access_digest(c.code), c.digest) << c.code;
  // Digesting does not trim, so a caller that accepts spaces around a code has to strip them
  // first.
  EXPECT_NE(access_digest(" 1234"), access_digest("1234"));  // the code exactly as typed
}

// Only the shape is judged: 64 zeros pass, while a wrong length, an upper-case "A", a "g" or a
// space fails.
TEST(AccessDigest, RecognisesOnlyTheStoredShape) {
  const std::string digest = access_digest("1234");
  EXPECT_TRUE(is_digest(digest));
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {std::string(64, '0'), true},
      {std::string(63, 'a'), false},
      {std::string(65, 'a'), false},
      {std::string(63, 'a') + "A", false},
      {std::string(63, 'a') + "g", false},
      {std::string(63, 'a') + " ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_digest(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace quelvo::access
