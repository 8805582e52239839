#include "domain/money/argument_checks.h"

#include <cmath>
#include <limits>

#include "domain/settings.h"

namespace quelvo::domain {
namespace {

// Integers beyond 2^53 are not exact in a JSON number, so no amount may reach them.
constexpr double kLargestExactInteger = 9007199254740991.0;

}  // namespace

const boost::json::value& argument_value(const boost::json::object& arguments,
                                         std::string_view key) {
  // Static because a reference to it is returned and has to outlive the call.
  static const boost::json::value kMissing;
  const auto* value = arguments.if_contains(key);
  return value != nullptr ? *value : kMissing;
}

std::string_view text_argument(const boost::json::object& arguments, std::string_view key) {
  const auto& value = argument_value(arguments, key);
  return value.is_string() ? std::string_view(value.get_string()) : std::string_view();
}

double number_argument(const boost::json::object& arguments, std::string_view key) {
  const auto* value = arguments.if_contains(key);
  if (value == nullptr || !value->is_number()) return std::numeric_limits<double>::quiet_NaN();
  return value->to_number<double>();
}

bool is_whole_cents(double amount) {
  // Comparing with the truncated value refuses fractions: 1250.5 truncates to 1250 and fails. Zero
  // and negative whole numbers pass here, so check_amount adds its own test for those.
  return std::isfinite(amount) && std::trunc(amount) == amount &&
         std::fabs(amount) <= kLargestExactInteger;
}

std::string_view check_date_given(std::string_view fecha) {
  return fecha.empty() ? "Falta la fecha." : "";
}

std::string_view check_amount(double monto) {
  return is_whole_cents(monto) && monto > 0 ? "" : "El monto tiene que ser mayor a cero.";
}

std::string_view check_split_percentages(const boost::json::object& settings) {
  return sums_to_100(percentages(settings))
             ? ""
             : "Los porcentajes de las cuentas no suman 100%. Informe al administrador.";
}

}  // namespace quelvo::domain
