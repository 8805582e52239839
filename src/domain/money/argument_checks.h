#pragma once
// Checks several money actions share. Every check answers the one message to show, or empty text
// when it passes; an action runs its checks in order and answers the first message.
//
// Amounts arrive from the forms as JSON numbers. A value that is not a number is taken as NaN,
// which fails every comparison below exactly as an absent or mistyped value should.
#include <boost/json/object.hpp>
#include <string_view>

namespace quelvo::domain {

// The named argument; null when it is missing.
const boost::json::value& argument_value(const boost::json::object& arguments,
                                         std::string_view key);
// The named argument's text; empty when it is missing or is not text.
std::string_view text_argument(const boost::json::object& arguments, std::string_view key);

// The named argument as a number: NaN when it is missing or is not a JSON number ("2" included).
double number_argument(const boost::json::object& arguments, std::string_view key);

// A whole number of cents that an integer holds exactly.
bool is_whole_cents(double amount);

// "Falta la fecha." when no day was given.
std::string_view check_date_given(std::string_view fecha);

// "El monto tiene que ser mayor a cero." unless a whole number of cents above 0.
std::string_view check_amount(double monto);

// Money cannot be split while the four percentages do not add up to 100:
// "Los porcentajes de las cuentas no suman 100%. Informe al administrador."
std::string_view check_split_percentages(const boost::json::object& settings);

}  // namespace quelvo::domain
