/*
 * Looks up a field and checks its JSON type before reading it, so a missing or mistyped one gives
 * an empty result instead of an exception.
 */
#include "domain/fields.h"

namespace quelvo::domain {

std::string_view text_field(const boost::json::object& row, std::string_view key) {
  const auto* value = row.if_contains(key);
  if (value == nullptr || !value->is_string()) return {};
  return value->get_string();
}

std::optional<double> number_field(const boost::json::object& row, std::string_view key) {
  const auto* value = row.if_contains(key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->to_number<double>();
}

}  // namespace quelvo::domain
