#pragma once
// The four treasury accounts: their purposes, the default settings row and the rules every screen
// and action uses to read the settings row (`config`, id 1).
#include <array>
#include <boost/json/object.hpp>
#include <span>
#include <string>
#include <string_view>

namespace quelvo::domain {

inline constexpr int kAccountCount = 4;

struct Purpose {
  std::string_view id;            // as stored in `proposito_n`
  std::string_view label;         // "Mercadería"
  std::string_view description;   // the help text under the account
  std::string_view action_label;  // the button that draws from the account
  std::string_view outflow;       // the one kind of outflow it admits: compra, pago or retiro
};

// In the order of the accounts' default purposes: account n defaults to purposes()[n - 1].
const std::array<Purpose, kAccountCount>& purposes();
// The purpose with that id, or nullptr when it is not one of the four.
const Purpose* find_purpose(std::string_view id);
// The default purpose of account 1 to 4; empty for any other number.
std::string_view default_purpose(int account);

// The row written when there is none: default names and purposes, 25 % each, stamped at the epoch
// so any settings coming from the server win over it.
boost::json::object default_settings();

// The stored purpose of account n when it is one of the four, else the default of its position.
std::string_view purpose_of_account(const boost::json::object& settings, int account);
// The first account from 1 to 4 with that purpose, or 0.
int account_of_purpose(const boost::json::object& settings, std::string_view purpose);
// The trimmed name of account n, or "Cuenta n" when it is empty.
std::string account_name(const boost::json::object& settings, int account);

// The four percentages in account order. A number stored as text reads as that number; a missing
// or unreadable one reads as 0, so it can only make the percentages fail to add up.
std::array<double, kAccountCount> percentages(const boost::json::object& settings);
// The sum of the values, each taken in hundredths of a percent and rounded, divided by 100.
double percentage_sum(std::span<const double> values);
// True when the values, in rounded hundredths, add up to exactly 10000.
bool sums_to_100(std::span<const double> values);

// A copy with every unknown purpose replaced by the default of its position, and every name that
// is blank or still reads "Cuenta n" replaced by the label of its purpose. Other fields are kept.
boost::json::object normalise_settings(const boost::json::object& settings);

}  // namespace quelvo::domain
