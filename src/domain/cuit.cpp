/*
 * Picks the digits out of a text, checks a CUIT by its weighted sum and formats it with hyphens.
 * The check does no clean-up of its own, so typed text has to go through digits_only first.
 */
#include "domain/cuit.h"

#include <algorithm>
#include <array>

namespace quelvo::domain {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kLength = 11;
constexpr std::array<int, kLength - 1> kWeights = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};

}  // namespace

std::string digits_only(std::string_view text) {
  std::string digits;
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits), is_digit);
  return digits;
}

bool is_valid_cuit(std::string_view digits) {
  if (digits.size() != kLength || !std::all_of(digits.begin(), digits.end(), is_digit))
    return false;
  int sum = 0;
  for (std::size_t i = 0; i < kWeights.size(); ++i) sum += (digits[i] - '0') * kWeights[i];
  // For 20-12345678-6 the sum is 148, the remainder 5 and the check digit 11 - 5 = 6.
  const int remainder = sum % 11;
  // A remainder of 1 would need a check digit of 10, which one digit cannot hold.
  if (remainder == 1) return false;
  const int check = remainder == 0 ? 0 : 11 - remainder;
  return digits.back() - '0' == check;
}

std::string cuit_display(std::string_view text) {
  const std::string digits = digits_only(text);
  if (digits.size() != kLength) return "";
  return digits.substr(0, 2) + "-" + digits.substr(2, 8) + "-" + digits.substr(10);
}

}  // namespace quelvo::domain
