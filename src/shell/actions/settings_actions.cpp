/*
 * Changes the names and percentages of the accounts. The two lists are first read into fixed
 * arrays with one slot per account, so a short or malformed list still gives a full array and is
 * judged by `check_settings_change` instead of failing while it is read. The accepted change is
 * built on the current settings row and written in one transaction.
 */
#include "shell/actions/settings_actions.h"

#include <array>
#include <limits>

#include "domain/money/settings_change.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::kAccountCount;

// The n-th element of the named list; null when the list or the element is missing.
const boost::json::value& element(const object& arguments, std::string_view list, int n) {
  static const boost::json::value kMissing;
  const auto* values = arguments.if_contains(list);
  // The size must exceed `n`: a list of three has no element for `n` = 3 and gives null. In
  // `porcentajes` that null becomes NaN, so 40, 30 and 30 are refused although they add up to 100.
  // Elements beyond the last account are never read.
  if (values == nullptr || !values->is_array() || values->get_array().size() <= std::size_t(n))
    return kMissing;
  return values->get_array()[n];
}

std::array<std::string_view, kAccountCount> names_given(const object& arguments) {
  std::array<std::string_view, kAccountCount> names{};
  for (int n = 0; n < kAccountCount; ++n) {
    const auto& name = element(arguments, "nombres", n);
    // Anything but a string leaves the slot empty, the same as a blank name.
    if (name.is_string()) names[n] = name.get_string();
  }
  return names;
}

// A percentage that is not a JSON number is NaN, which never adds up to 100.
std::array<double, kAccountCount> percentages_given(const object& arguments) {
  std::array<double, kAccountCount> values{};
  for (int n = 0; n < kAccountCount; ++n) {
    const auto& value = element(arguments, "porcentajes", n);
    values[n] =
        value.is_number() ? value.to_number<double>() : std::numeric_limits<double>::quiet_NaN();
  }
  return values;
}

ActionResult record(AppStore& store, const object& configuracion) {
  const auto porcentajes = percentages_given(configuracion);
  const domain::SettingsChange change =
      domain::check_settings_change(names_given(configuracion), porcentajes);
  if (!change.error.empty()) return refused(change.error);
  // The names come from the checked change, not from the arguments, since the check may have
  // filled in defaults.
  const object changed = domain::changed_settings(settings_row(store), change.nombres, porcentajes,
                                                  store.now_stamp(), store.nube());
  return write_and_sync(store, [&] {
    store.tables()["config"].put(changed);
    // Without a server there is nowhere to carry the change, so only the settings row is written.
    if (store.nube()) store.tables()["meta"].put(domain::pending_config(changed));
  });
}

}  // namespace

ActionResult guardar_configuracion(AppStore& store, const object& configuracion) {
  return guarded(store, std::nullopt, "guardarConfiguracion",
                 [&] { return record(store, configuracion); });
}

}  // namespace quelvo::shell
