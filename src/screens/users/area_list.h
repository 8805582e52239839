#pragma once
// A list of area ids as a screen keeps it in its working values, and the toggle of one of them.
#include <boost/json/value.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quelvo::screens {

std::vector<std::string> area_ids(const boost::json::value* stored);
boost::json::value area_value(const std::vector<std::string>& areas);
// The areas with `area` added at the end, or taken out when present.
std::vector<std::string> toggled(std::vector<std::string> areas, std::string_view area);
bool has_area(const std::vector<std::string>& areas, std::string_view area);

}  // namespace quelvo::screens
