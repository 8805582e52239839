#include "domain/money/split.h"

#include <optional>

#include "domain/decimal.h"

namespace quelvo::domain {
namespace {

// Rounded down, also for a negative product (a percentage may be negative while the sum is 100).
std::int64_t floor_share(std::int64_t amount, std::int64_t hundredths) {
  const __int128 product = static_cast<__int128>(amount) * hundredths;
  __int128 share = product / 10000;
  if (product % 10000 != 0 && product < 0) --share;
  return static_cast<std::int64_t>(share);
}

using Hundredths = std::array<std::int64_t, kAccountCount>;

// Each percentage in rounded hundredths; nothing when one is not a usable number.
std::optional<Hundredths> in_hundredths(const std::array<double, kAccountCount>& percentages) {
  Hundredths values{};
  for (int n = 0; n < kAccountCount; ++n) {
    const auto value = to_whole(percentages[n] * 100);
    if (!value) return std::nullopt;
    values[n] = *value;
  }
  return values;
}

}  // namespace

Split split_amount(double amount, const std::array<double, kAccountCount>& percentages) {
  Split split;
  const auto cents = to_whole(amount);
  if (!cents || *cents < 0) {
    split.error = "El monto no puede ser negativo";
    return split;
  }
  if (*cents == 0) return split;
  const auto hundredths = in_hundredths(percentages);
  if (!hundredths || !sums_to_100(percentages)) {
    split.error = "Los porcentajes tienen que sumar 100";
    return split;
  }
  std::int64_t assigned = 0;
  for (int n = 0; n < kAccountCount; ++n) {
    split.shares[n] = floor_share(*cents, (*hundredths)[n]);
    assigned += split.shares[n];
  }
  split.shares[0] += *cents - assigned;
  return split;
}

}  // namespace quelvo::domain
