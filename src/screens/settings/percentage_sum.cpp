/*
 * Turns the typed percentages into numbers, a verdict and the line to show. The first text that
 * does not read ends the work without values, so 25, 25, 25 and 20 give values but not valid.
 */
#include "screens/settings/percentage_sum.h"

#include "domain/deliveries/typed_amount.h"
#include "domain/readers.h"

namespace quelvo::screens {

PercentageSum percentage_sum(const std::array<std::string, domain::kAccountCount>& typed) {
  std::array<double, domain::kAccountCount> values{};
  for (int n = 0; n < domain::kAccountCount; ++n) {
    std::optional<double> value = domain::read_percentage(typed[n]);
    if (!value) return {.line = "Revise los porcentajes."};
    values[n] = *value;
  }
  return {.values = values,
          .valid = domain::sums_to_100(values),
          .line = "Suma: " + domain::number_as_typed(domain::percentage_sum(values)) +
                  "%. Tiene que dar 100%."};
}

}  // namespace quelvo::screens
