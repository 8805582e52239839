#include "screens/catalog/whole_number.h"

#include <algorithm>

#include "domain/text.h"

namespace quelvo::screens {

WholeNumberReading read_whole_number(std::string_view typed) {
  std::string_view text = domain::trim(typed);
  if (text.empty()) return {true, std::nullopt};
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  // Leading zeros do not count towards the size; more than six digits left is too large anyway.
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  if (text.size() > 6) return {};
  int number = 0;
  for (char c : text) number = number * 10 + (c - '0');
  if (number > kLargestWholeNumber) return {};
  return {true, number};
}

}  // namespace quelvo::screens
