/*
 * Turns decimal text into scaled integers without passing through a double, and holds the rounding
 * helpers for values that already are doubles. parse_decimal splits a text into sign, digits and
 * exponent, and round_scaled then moves the decimal point by counting digits, so no precision is
 * lost on the way. Overflow is detected at each step and comes back as nothing, not as a wrapped
 * number. settle_decimal_comma is meant to run before a typed text is checked or parsed, since
 * both readers accept only a point as the decimal mark.
 */
#include "domain/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quelvo::domain {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - from;
}

// Exponents far beyond any 64-bit value are clamped so the arithmetic on them cannot overflow.
constexpr int kExponentLimit = 100000;

// An exponent mark with no digits after its optional sign, as in "5e" or "5e-", makes the whole
// number unreadable.
std::optional<int> parse_exponent(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || count_digits(text, 0) != text.size()) return std::nullopt;
  int value = 0;
  // Clamping at every digit keeps value * 10 + 9 well inside an int, however long the exponent is.
  for (char c : text) value = std::min(value * 10 + (c - '0'), kExponentLimit);
  return negative ? -value : value;
}

bool all_zero(std::string_view digits) { return digits.find_first_not_of('0') == digits.npos; }

// The digits followed by that many zeros, as an integer: "45" with 2 gives 4500; nothing when it
// passes 64 unsigned bits. A nonzero value overflows within about twenty added zeros and a zero
// one skips the loop, so a huge count costs little.
std::optional<std::uint64_t> whole_of(std::string_view digits, std::size_t trailing_zeros) {
  std::uint64_t value = 0;
  auto push = [&value](unsigned digit) {
    return !__builtin_mul_overflow(value, 10u, &value) &&
           !__builtin_add_overflow(value, digit, &value);
  };
  for (char c : digits)
    if (!push(static_cast<unsigned>(c - '0'))) return std::nullopt;
  for (std::size_t i = 0; i < trailing_zeros && value != 0; ++i)
    if (!push(0)) return std::nullopt;
  return value;
}

}  // namespace

bool is_plain_decimal(std::string_view text, std::size_t max_decimals) {
  const std::size_t whole = count_digits(text, 0);
  if (whole == 0) return false;
  if (whole == text.size()) return true;
  if (text[whole] != '.') return false;
  const std::size_t decimals = count_digits(text, whole + 1);
  // The lengths must add up to the whole text, which refuses anything after the decimals: "12.50"
  // is 2 + 1 + 2 = 5 characters. "12." fails for having no decimals.
  return decimals > 0 && decimals <= max_decimals && whole + 1 + decimals == text.size();
}

void settle_decimal_comma(std::string& text) {
  if (text.find(',') == text.npos) return;
  std::erase(text, '.');
  // Only the first comma is turned, so "1,2,3" becomes "1.2,3", which is_plain_decimal then
  // refuses.
  text[text.find(',')] = '.';
}

std::optional<DecimalText> parse_decimal(std::string_view text) {
  DecimalText number;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    number.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::size_t whole = count_digits(text, 0);
  std::size_t at = whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = count_digits(text, at + 1);
    at += 1 + fraction;
  }
  // Digits may be missing on one side of the point, so "12." and ".5" pass, but a lone "." or a
  // bare sign does not.
  if (whole + fraction == 0) return std::nullopt;
  int exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    const auto read = parse_exponent(text.substr(at + 1));
    if (!read) return std::nullopt;
    exponent = *read;
    at = text.size();
  }
  if (at != text.size()) return std::nullopt;
  number.digits.append(text.substr(0, whole));
  if (fraction > 0) number.digits.append(text.substr(whole + 1, fraction));
  // The fraction digits join the whole ones, so the exponent drops by their count: "12.5e3"
  // becomes digits "125" with exponent 3 - 1 = 2.
  number.exponent = exponent - static_cast<int>(fraction);
  return number;
}

std::optional<std::int64_t> round_scaled(const DecimalText& number, int places) {
  std::string_view digits = number.digits;
  const long long shift = static_cast<long long>(number.exponent) + places;
  std::uint64_t magnitude = 0;
  bool round_up = false;
  if (shift >= 0) {
    if (all_zero(digits)) return 0;
    const auto value = whole_of(digits, static_cast<std::size_t>(shift));
    if (!value) return std::nullopt;
    magnitude = *value;
  } else {
    // For "1.005" with 2 places the digits are "1005" and the shift is -3 + 2 = -1. One digit is
    // dropped, "100" is kept, and the dropped "5" is exactly half, so the result is 101; for
    // "-1.005" it is -100.
    const auto dropped = static_cast<std::size_t>(-shift);
    const std::size_t kept = digits.size() > dropped ? digits.size() - dropped : 0;
    const auto value = whole_of(digits.substr(0, kept), 0);
    if (!value) return std::nullopt;
    magnitude = *value;
    // The dropped part is a fraction of one unit: only its first digit and whether the rest is zero
    // decide the rounding. A part shorter than the shift starts with implied zeros.
    const std::string_view rest = digits.substr(kept);
    // The first digit of `rest` stands right after the point only when `rest` is as long as the
    // shift. For "5e-2" with 0 places two digits are dropped but `rest` is just "5", so `first` is
    // an implied 0 and the result is 0.
    const bool starts_at_first_place = dropped == rest.size();
    const char first = starts_at_first_place && !rest.empty() ? rest[0] : '0';
    const bool exactly_half = first == '5' && all_zero(rest.substr(1));
    const bool above_half = first > '5' || (first == '5' && !exactly_half);
    // Math.round sends a half toward positive infinity: up for a positive number, toward zero for
    // a negative one.
    round_up = above_half || (exactly_half && !number.negative);
  }
  if (round_up && __builtin_add_overflow(magnitude, 1u, &magnitude)) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Holding the magnitude to the signed maximum makes both the cast and the negation below free of
  // overflow.
  if (magnitude > kMax) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return number.negative ? -value : value;
}

std::string shortest_text(double value) {
  // The longest plain form of a double is the smallest subnormal: "-0.", 323 zeros and a digit.
  std::array<char, 400> buffer;
  // Without a precision argument, to_chars writes the fewest digits that read back as the same
  // double, and it ignores the locale, so the decimal mark is a point.
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

double round_half_up(double value) {
  if (!std::isfinite(value)) return value;
  const double below = std::floor(value);
  // The distance to the floor decides, so halves go up on both sides of zero: 2.5 gives 3, and
  // -2.5, whose floor is -3, gives -2.
  return value - below >= 0.5 ? below + 1 : below;
}

std::optional<std::int64_t> to_whole(double value) {
  // Infinities and NaN come back from round_half_up unchanged and are caught below, before a cast
  // that would be undefined for them.
  const double rounded = round_half_up(value);
  // 2^63 is exactly representable; anything from there on does not fit.
  if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0 ||
      rounded < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

}  // namespace quelvo::domain
