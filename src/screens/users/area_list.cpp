/*
 * Converts area ids between the window's JSON and plain strings, and toggles or looks up one id.
 */
#include "screens/users/area_list.h"

#include <algorithm>
#include <boost/json/array.hpp>

namespace quelvo::screens {

// A missing value or one that is not an array gives an empty list, and elements that are not
// strings are skipped.
std::vector<std::string> area_ids(const boost::json::value* stored) {
  std::vector<std::string> areas;
  if (!stored || !stored->is_array()) return areas;
  for (const boost::json::value& area : stored->get_array())
    if (area.is_string()) areas.emplace_back(area.get_string());
  return areas;
}

boost::json::value area_value(const std::vector<std::string>& areas) {
  boost::json::array out;
  for (const std::string& area : areas) out.emplace_back(area);
  return out;
}

// Works on its own copy, so the caller's list is unchanged.
std::vector<std::string> toggled(std::vector<std::string> areas, std::string_view area) {
  auto found = std::find(areas.begin(), areas.end(), area);
  if (found == areas.end())
    areas.emplace_back(area);
  else
    areas.erase(found);
  return areas;
}

bool has_area(const std::vector<std::string>& areas, std::string_view area) {
  return std::find(areas.begin(), areas.end(), area) != areas.end();
}

}  // namespace quelvo::screens
