#pragma once
// The line under the four typed percentages: whether each reads, what they add up to, and whether
// that is exactly 100 in hundredths.
#include <array>
#include <optional>
#include <string>

#include "domain/settings.h"

namespace quelvo::screens {

struct PercentageSum {
  std::optional<std::array<double, domain::kAccountCount>> values =
      {};                 // none when one does not read
  bool valid = false;     // they add up to 100
  std::string line = {};  // "Revise los porcentajes." or "Suma: 100%. Tiene que dar 100%."
};

PercentageSum percentage_sum(const std::array<std::string, domain::kAccountCount>& typed);

}  // namespace quelvo::screens
