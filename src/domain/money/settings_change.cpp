/*
 * Checks an edit of the account names and percentages, then builds the two JSON objects that
 * record it. changed_settings checks nothing itself, so it expects percentages that
 * check_settings_change accepted and the cleaned names it returned. pending_config then reads the
 * changed row rather than the typed input, so what is queued for the server follows what is
 * stored.
 */
#include "domain/money/settings_change.h"

#include <algorithm>
#include <boost/json/array.hpp>

#include "domain/row_values.h"
#include "domain/text.h"
#include "domain/text_cut.h"

namespace quelvo::domain {
namespace {

// The key of one account's field: ("nombre_", 3) gives "nombre_3".
std::string numbered(std::string_view prefix, int account) {
  return std::string(prefix) + std::to_string(account);
}

std::string name_or_default(std::string_view typed, int account) {
  const std::string_view name = trim(typed);
  // Accounts count from 1 but purposes() is indexed from 0, hence the shift.
  return std::string(name.empty() ? purposes()[account - 1].label : name);
}

}  // namespace

SettingsChange check_settings_change(const std::array<std::string_view, kAccountCount>& nombres,
                                     const std::array<double, kAccountCount>& porcentajes) {
  SettingsChange change;
  // A share below 0 would take money out of an account on every collection; the screen's reader
  // never gives one, and no other caller may either.
  const bool each_in_range = std::all_of(porcentajes.begin(), porcentajes.end(),
                                         [](double value) { return value >= 0 && value <= 100; });
  // The sum alone is not enough: 150, -50, 0 and 0 add up to 100. A NaN fails both comparisons of
  // the range test, so it is refused here too.
  if (!each_in_range || !sums_to_100(porcentajes)) {
    change.error = "Los porcentajes tienen que sumar 100%.";
    return change;
  }
  for (int n = 1; n <= kAccountCount; ++n) {
    change.nombres[n - 1] = name_or_default(nombres[n - 1], n);
    // Measured after trimming and defaulting, so outer spaces do not count toward the limit. The
    // loop goes on after a refusal, leaving every name filled.
    if (text_length(change.nombres[n - 1]) > kAccountNameLimit)
      change.error = "El nombre de una cuenta es demasiado largo.";
  }
  return change;
}

boost::json::object changed_settings(const boost::json::object& stored,
                                     const std::array<std::string, kAccountCount>& nombres,
                                     const std::array<double, kAccountCount>& porcentajes,
                                     std::string_view now, bool server_configured) {
  // Fields not overwritten below keep the values normalise_settings gives them.
  boost::json::object row = normalise_settings(stored);
  row["id"] = 1;
  for (int n = 1; n <= kAccountCount; ++n) row[numbered("nombre_", n)] = nombres[n - 1];
  for (int n = 1; n <= kAccountCount; ++n)
    row[numbered("porcentaje_", n)] = json_number(porcentajes[n - 1]);
  row["updated_at"] = now;
  row["origen"] = "local";
  row["sync_state"] = server_configured ? "update" : "synced";
  return row;
}

boost::json::object pending_config(const boost::json::object& changed) {
  boost::json::array nombres, porcentajes, propositos;
  const auto values = percentages(changed);
  for (int n = 1; n <= kAccountCount; ++n) {
    nombres.emplace_back(account_name(changed, n));
    porcentajes.emplace_back(json_number(values[n - 1]));
    propositos.emplace_back(purpose_of_account(changed, n));
  }
  return {{"key", "pending_config"},
          {"pin", ""},
          {"nombres", std::move(nombres)},
          {"porcentajes", std::move(porcentajes)},
          {"propositos", std::move(propositos)}};
}

}  // namespace quelvo::domain
