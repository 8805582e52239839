#pragma once
// Reading fields of stored rows, which may lack optional fields or hold what an older version or
// another device wrote: a missing or mistyped text reads as empty, a missing number as nothing.
#include <boost/json/object.hpp>
#include <optional>
#include <string_view>

namespace quelvo::domain {

// The field's text (a view into the row), or empty when the field is missing or not text.
std::string_view text_field(const boost::json::object& row, std::string_view key);

// The field's value when it is a JSON number (whole or not), otherwise nothing.
std::optional<double> number_field(const boost::json::object& row, std::string_view key);

}  // namespace quelvo::domain
