/*
 * Checks Spanish wording for peso amounts at two levels: pesos_in_words names a whole number,
 * while amount_in_words takes cents and sets the peso words between a fixed heading and the cents
 * as two digits over 100.
 */
#include "domain/amount_words.h"

#include <gtest/gtest.h>

namespace quelvo::domain {
namespace {

TEST(AmountInWords, WritesPesosInWordsAndCentsInDigits) {
  // The last two digits are cents: 102110105 splits into 1021101 pesos and 05.
  EXPECT_EQ(amount_in_words(102110105), "SON PESOS: UN MILLÓN VEINTIÚN MIL CIENTO UN con 05/100");
  EXPECT_EQ(amount_in_words(0), "SON PESOS: CERO con 00/100");
  EXPECT_EQ(amount_in_words(99), "SON PESOS: CERO con 99/100");
  // The sign is dropped, so the words alone do not tell -150 from 150.
  EXPECT_EQ(amount_in_words(-150), "SON PESOS: UN con 50/100");
}

// The rows sit where the wording changes form: CIEN turns into CIENTO when more follows, 1000 is
// MIL without UN, and 21 keeps its shortened ending before MIL.
TEST(PesosInWords, FollowsSpanishNumberNames) {
  const struct {
    std::uint64_t pesos;
    const char* words;
  } cases[] = {
      {0, "CERO"},
      {1, "UN"},
      {16, "DIECISÉIS"},
      {21, "VEINTIÚN"},
      {22, "VEINTIDÓS"},
      {30, "TREINTA"},
      {31, "TREINTA Y UN"},
      {99, "NOVENTA Y NUEVE"},
      {100, "CIEN"},
      {101, "CIENTO UN"},
      {115, "CIENTO QUINCE"},
      {500, "QUINIENTOS"},
      {1000, "MIL"},
      {1001, "MIL UN"},
      {2000, "DOS MIL"},
      {21000, "VEINTIÚN MIL"},
      {100000, "CIEN MIL"},
      {1000000, "UN MILLÓN"},
      {1001000, "UN MILLÓN MIL"},
      {2000000, "DOS MILLONES"},
      {999999999,
       "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y "
       "NUEVE"},
      // Beyond the usual range the words stay correct Spanish.
      {1000000000, "MIL MILLONES"},
      {2000000000000, "DOS BILLONES"},
  };
  for (const auto& c : cases) EXPECT_EQ(pesos_in_words(c.pesos), c.words) << c.pesos;
}

}  // namespace
}  // namespace quelvo::domain
