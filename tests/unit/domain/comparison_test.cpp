#include "domain/comparison.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(ComparisonForm, DropsAccentsCaseAndSurroundingBlanks) {
  const struct {
    const char* text;
    const char* form;
  } cases[] = {
      {"José ", "jose"},
      {"  ÁRBOL\t", "arbol"},
      {"Ñandú", "nandu"},
      {"Pingüino", "pinguino"},
      {"\u00A0Pan dulce\u2003", "pan dulce"},  // no-break and em spaces around it
      {"Jose\u0301", "jose"},                  // already decomposed
      {"İzmir", "izmir"},                      // the dot above is a mark, not part of the letter
      {"Straße", "straße"},                    // lower case does not expand letters
      {"  Queso  Cremoso ", "queso  cremoso"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(comparison_form(c.text), c.form) << c.text;
}

TEST(ComparisonForm, MatchesSpellingsOfTheSameName) {
  EXPECT_EQ(comparison_form("José Pérez"), comparison_form("jose perez "));
  EXPECT_EQ(comparison_form("DULCE DE LECHE"), comparison_form("dulce de leche"));
  EXPECT_EQ(comparison_form("Peña"), comparison_form("pena"));  // ñ is n with a mark, as in NFD
  EXPECT_NE(comparison_form("Pan"), comparison_form("Pana"));
}

// Texts of ASCII and Latin-1 take a quicker way than the rest; a character outside Latin-1 ("Ā",
// whose form is "a" and lower case "ā") sends the same text the other way, which must agree.
TEST(ComparisonForm, Latin1TextsGetTheSameFormsAsAnyOtherText) {
  for (char32_t c = 0x80; c <= 0xFF; ++c) {
    const std::string text = std::string("Xa") + static_cast<char>(0xC0 | (c >> 6)) +
                             static_cast<char>(0x80 | (c & 0x3F)) + "bY";
    EXPECT_EQ(comparison_form(text) + "a", comparison_form(text + "Ā")) << text;
    EXPECT_EQ(lower_case(text) + "ā", lower_case(text + "Ā")) << text;
  }
  EXPECT_EQ(lower_case("ÑANDÚ Ærø"), "ñandú ærø");
}

TEST(ComparisonForm, SurvivesBytesThatAreNotUtf8) {
  const std::string broken = "Caf\xC3";
  EXPECT_EQ(comparison_form(broken).substr(0, 3), "caf");
}

}  // namespace
}  // namespace quelvo::domain
