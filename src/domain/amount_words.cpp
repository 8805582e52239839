/*
 * Spells an amount by peeling off scales from the largest down and naming the last three digits
 * from tables. `amount_in_words` splits cents from pesos, and `number_words` calls itself for the
 * count in front of each scale. Inside the helpers zero is empty text, so empty groups vanish;
 * only `pesos_in_words` gives it a word.
 */
#include "domain/amount_words.h"

#include <array>
#include <string_view>

namespace quelvo::domain {
namespace {

// Indexed by the number itself. The forms are the short ones ("UN", "VEINTIÚN"), which lets the
// same words stand before "MIL" and "MILLONES" and at the end.
constexpr std::array<std::string_view, 30> kBelowThirty = {"",
                                                           "UN",
                                                           "DOS",
                                                           "TRES",
                                                           "CUATRO",
                                                           "CINCO",
                                                           "SEIS",
                                                           "SIETE",
                                                           "OCHO",
                                                           "NUEVE",
                                                           "DIEZ",
                                                           "ONCE",
                                                           "DOCE",
                                                           "TRECE",
                                                           "CATORCE",
                                                           "QUINCE",
                                                           "DIECISÉIS",
                                                           "DIECISIETE",
                                                           "DIECIOCHO",
                                                           "DIECINUEVE",
                                                           "VEINTE",
                                                           "VEINTIÚN",
                                                           "VEINTIDÓS",
                                                           "VEINTITRÉS",
                                                           "VEINTICUATRO",
                                                           "VEINTICINCO",
                                                           "VEINTISÉIS",
                                                           "VEINTISIETE",
                                                           "VEINTIOCHO",
                                                           "VEINTINUEVE"};

// The first three entries are never read, since `below_hundred` answers everything under 30 from
// the other table.
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};

// "CIENTO" serves 101 to 199 only; exactly 100 is answered before this table is reached.
constexpr std::array<std::string_view, 10> kHundreds = {
    "",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

void append_word(std::string& out, std::string_view word) {
  // Skipping empty words keeps stray spaces out: 200 stays "DOSCIENTOS" with nothing after it, and
  // 21 gets no space in front.
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

// Needs n below 100, or the tens index runs past its table. 45 gives "CUARENTA Y CINCO" and 40
// just "CUARENTA".
std::string below_hundred(unsigned n) {
  if (n < 30) return std::string(kBelowThirty[n]);
  std::string out(kTens[n / 10]);
  if (n % 10 != 0) (out += " Y ") += kBelowThirty[n % 10];
  return out;
}

// Needs n below 1000, for the same reason with the hundreds.
std::string below_thousand(unsigned n) {
  if (n == 100) return "CIEN";
  std::string out(kHundreds[n / 100]);
  append_word(out, below_hundred(n % 100));
  return out;
}

// One scale of the number (thousands, millions, …): `one` when the count is exactly 1, otherwise
// the count in words followed by `many`.
struct Scale {
  std::uint64_t size;
  std::string_view one;
  // Starts with a space because it is glued straight onto the count.
  std::string_view many;
};

// Millions of millions are named too, so an amount beyond the voucher's usual range still reads.
constexpr std::array<Scale, 3> kScales = {{{1'000'000'000'000, "UN BILLÓN", " BILLONES"},
                                           {1'000'000, "UN MILLÓN", " MILLONES"},
                                           {1'000, "MIL", " MIL"}}};

// The recursion ends because each count is at least a thousand times smaller than n. For
// 2,345,000,000 the count of millions is 2345, which comes back as "DOS MIL TRESCIENTOS CUARENTA Y
// CINCO" and then takes " MILLONES".
std::string number_words(std::uint64_t n) {
  std::string out;
  for (const Scale& scale : kScales) {
    const std::uint64_t count = n / scale.size;
    // After the last scale this leaves n below 1000, as `below_thousand` requires.
    n %= scale.size;
    if (count == 0) continue;
    append_word(
        out, count == 1 ? std::string(scale.one) : number_words(count) + std::string(scale.many));
  }
  append_word(out, below_thousand(static_cast<unsigned>(n)));
  return out;
}

}  // namespace

std::string pesos_in_words(std::uint64_t pesos) {
  return pesos == 0 ? "CERO" : number_words(pesos);
}

std::string amount_in_words(std::int64_t cents) {
  // The sign is removed in unsigned arithmetic because the lowest 64-bit value has no positive
  // signed counterpart. For -5 the complement is 4, and adding 1 gives 5.
  const std::uint64_t magnitude =
      cents < 0 ? ~static_cast<std::uint64_t>(cents) + 1 : static_cast<std::uint64_t>(cents);
  const auto rest = static_cast<unsigned>(magnitude % 100);
  std::string out = "SON PESOS: " + pesos_in_words(magnitude / 100) + " con ";
  // Two separate digits keep the leading zero: 5 cents end as "CERO con 05/100".
  out += static_cast<char>('0' + rest / 10);
  out += static_cast<char>('0' + rest % 10);
  return out + "/100";
}

}  // namespace quelvo::domain
