#pragma once
// Counts and percentages typed into the catalog lists: digits only, up to 999999. An empty text
// means the value is not kept at all, which is not the same as a zero.
#include <optional>
#include <string_view>

namespace quelvo::screens {

inline constexpr int kLargestWholeNumber = 999999;

struct WholeNumberReading {
  bool valid = false;
  std::optional<int> number;  // nothing for an empty text
};

WholeNumberReading read_whole_number(std::string_view typed);

}  // namespace quelvo::screens
