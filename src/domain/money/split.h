#pragma once
// Every collected amount is shared among the four treasury accounts by the configured percentages.
#include <array>
#include <cstdint>
#include <string_view>

#include "domain/settings.h"

namespace quelvo::domain {

struct Split {
  std::array<std::int64_t, kAccountCount> shares{};  // account 1 to 4
  std::string_view error;                            // empty when the amount could be split
  bool ok() const { return error.empty(); }
};

// The amount, rounded to whole cents, split by the four percentages: each share is the amount times
// the percentage in hundredths, divided by 10000 and rounded down; the cents left over go to
// account 1, so the shares always add up to the amount. Refuses a negative amount with "El monto
// no puede ser negativo" and percentages not adding up to 100 with "Los porcentajes tienen que
// sumar 100" (an amount of 0 gives four zeros whatever the percentages).
Split split_amount(double amount, const std::array<double, kAccountCount>& percentages);

}  // namespace quelvo::domain
