#include "domain/json_text.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(OutsideJson, LoneSurrogateEscapesBecomeTheReplacementCharacter) {
  const struct {
    const char* json;
    const char* mended;  // nullptr: nothing to replace
  } cases[] = {
      {R"({"n":"Ana"})", nullptr},
      {R"({"n":"\ud83d\ude00 \u00e9 \" \\ \n"})", nullptr},
      {R"({"n":"Ana \ud83d"})", R"({"n":"Ana \ufffd"})"},
      {R"({"n":"\uDE00x"})", R"({"n":"\ufffdx"})"},
      {R"({"n":"\ud83d\ud83d\ude00"})", R"({"n":"\ufffd\ud83d\ude00"})"},
      {R"({"n":"\ud83d\u0041","m":"\udfff"})", R"({"n":"\ufffd\u0041","m":"\ufffd"})"},
      {R"({"n":"\\ud83d"})", nullptr},  // an escaped backslash, then plain letters
      {R"({"n":"\ud83d)", R"({"n":"\ufffd)"},
      {R"({"n":"\ud8)", nullptr},
  };
  for (const auto& c : cases) {
    // The marker stands for no result on both sides, as a null pointer cannot be compared as text.
    EXPECT_EQ(with_lone_surrogates_replaced(c.json).value_or("(nothing)"),
              c.mended ? c.mended : "(nothing)")
        << c.json;
  }
}

TEST(OutsideJson, ParsesWhatTheStrictParserRefusesOnlyForLoneSurrogates) {
  boost::system::error_code error;
  // The expected bytes are U+FFFD in UTF-8.
  EXPECT_EQ(parse_outside_json(R"({"n":"Ana \ud83d"})", error).at("n").as_string(),
            "Ana \xEF\xBF\xBD");
  EXPECT_FALSE(error);
  // Mending the surrogate does not hide other damage: the missing brace still sets the error.
  parse_outside_json(R"({"n":"Ana \ud83d")", error);
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace quelvo::domain
