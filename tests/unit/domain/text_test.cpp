#include "domain/text.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(Trim, RemovesTheBlanksABrowserRemoves) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {" \t\r\n\v\fJosé \n", "José"},
      {"\u00A0\u2007\u3000\uFEFFPan\u2028\u2029", "Pan"},
      {"\u200BPan", "\u200BPan"},  // a zero-width space is not blank
      {"a  b", "a  b"},
      {"", ""},
      {" \u00A0 ", ""},
      {"Caf\xC3", "Caf\xC3"},  // a cut sequence at the end is kept, not misread
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.text), c.trimmed) << c.text;
}

TEST(RemoveBlanks, RemovesThemEverywhere) {
  EXPECT_EQ(remove_blanks(" $\u00A01.234, 56\t"), "$1.234,56");
  EXPECT_EQ(remove_blanks("ñandú"), "ñandú");
}

}  // namespace
}  // namespace quelvo::domain
