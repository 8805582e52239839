/*
 * Draws, checks and saves the account names and percentages, working on a copy kept in the
 * window's values instead of on the stored settings. Drawing and events both begin with load_once,
 * which fills that copy when "_cargado" is absent; typed fields then overwrite it, and the rows
 * and the sum line are drawn from it. Saving sends the copy to the store only when the percentages
 * read and add up to 100, and on success drops "_cargado" so that the next load reads the stored
 * settings again.
 */
#include "screens/settings/account_shares_form.h"

#include <boost/json/array.hpp>

#include "domain/deliveries/typed_amount.h"
#include "screens/common/form_controls.h"
#include "screens/settings/percentage_sum.h"
#include "shell/actions/settings_actions.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using domain::kAccountCount;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// Accounts count from 1 in the field keys, as in "nombre_1" and "porcentaje_1", and from 0 in the
// arrays, hence the n - 1 wherever the two meet.
std::string name_key(int n) { return "nombre_" + std::to_string(n); }
std::string share_key(int n) { return "porcentaje_" + std::to_string(n); }

// With no settings row in the store the defaults stand in, so the form has names and percentages
// to show from the start.
boost::json::object stored_settings(const ScreenContext& context) {
  const store::Row* row = context.store.config();
  return row ? row->to_object() : domain::default_settings();
}

// The fields take the stored names and percentages when the screen opens, and again after a save.
void load_once(ScreenContext& context) {
  auto& values = context.window.values;
  // Only the presence of the key counts, not its value. Without this test each redraw would put
  // the stored values back over what is being typed.
  if (values.contains("_cargado")) return;
  const boost::json::object settings = stored_settings(context);
  const auto shares = domain::percentages(settings);
  for (int n = 1; n <= kAccountCount; ++n) {
    values[name_key(n)] = domain::account_name(settings, n);
    values[share_key(n)] = domain::number_as_typed(shares[n - 1]);
  }
  values["_cargado"] = true;
}

std::array<std::string, kAccountCount> typed_shares(const shell::WindowSession& window) {
  std::array<std::string, kAccountCount> typed;
  for (int n = 1; n <= kAccountCount; ++n) typed[n - 1] = window.value(share_key(n));
  return typed;
}

// The percentage has a live event so that the sum line follows the typing. The name has none,
// since nothing else in the form is worked out from it.
Html account_row(ScreenContext& context, const boost::json::object& settings, int n) {
  const domain::Purpose* purpose = domain::find_purpose(domain::purpose_of_account(settings, n));
  return element(
      "div", {{"class", "fila-cuenta"}},
      {field(purpose->label, name_key(n),
             {.value = context.window.value(name_key(n)), .max_length = 40}, purpose->description),
       field("Porcentaje", share_key(n),
             {.value = context.window.value(share_key(n)),
              .input_mode = "decimal",
              .live_event = "config.porcentaje"})});
}

Html sum_line(const shell::WindowSession& window) {
  PercentageSum sum = percentage_sum(typed_shares(window));
  return element("p",
                 {{"class", sum.valid ? "linea-suma tono-bien" : "linea-suma tono-peligro"},
                  {"role", "status"}},
                 {text(sum.line)});
}

// Takes over only the fields the event's form carries; one that is absent keeps its earlier value
// instead of becoming empty.
void keep_typed(EventContext& context) {
  for (int n = 1; n <= kAccountCount; ++n)
    for (const std::string& key : {name_key(n), share_key(n)})
      if (context.form.contains(key)) context.window.values[key] = context.field(key);
}

void save(EventContext& context) {
  auto& values = context.window.values;
  PercentageSum sum = percentage_sum(typed_shares(context.window));
  if (!sum.valid) {
    values["error"] = "Los porcentajes tienen que sumar 100%.";
    return;
  }
  boost::json::array nombres, porcentajes;
  for (int n = 1; n <= kAccountCount; ++n) {
    nombres.emplace_back(context.window.value(name_key(n)));
    // Reading sum.values is allowed here because percentage_sum sets it whenever it sets valid,
    // and an invalid sum has returned above.
    porcentajes.emplace_back((*sum.values)[n - 1]);
  }
  shell::ActionResult result = shell::guardar_configuracion(
      context.store, {{"nombres", std::move(nombres)}, {"porcentajes", std::move(porcentajes)}});
  values["error"] = result.error;
  if (!result.ok) return;
  values["ok"] = "Porcentajes guardados. Lo ya cobrado no cambia.";
  values.erase("_cargado");
}

}  // namespace

Html account_shares_form(ScreenContext& context) {
  load_once(context);
  const boost::json::object settings = stored_settings(context);
  const bool administrator = context.store.user().rol == "administrador";
  std::vector<Html> rows;
  for (int n = 1; n <= kAccountCount; ++n) rows.push_back(account_row(context, settings, n));
  // Only the administrator changes them: for anyone else the fieldset disables every input.
  std::vector<Html> parts = {
      element("h2", {}, {text("Cuentas y porcentajes")}),
      element("fieldset", {{"class", "filas-cuentas"}, {"disabled", "", !administrator}},
              std::move(rows))};
  parts.push_back(sum_line(context.window));
  if (administrator)
    parts.push_back(busy_submit("Guardar porcentajes", "Guardando…"));
  else
    parts.push_back(element(
        "p", {{"class", "nota"}},
        {text("Solo el administrador puede cambiar Mercadería, Gastos, Reparto y Ganancia.")}));
  return form_of("config.guardar", std::move(parts), "formulario tarjeta");
}

bool handle_account_shares_event(std::string_view event, EventContext& context) {
  if (event != "config.porcentaje" && event != "config.guardar") return false;
  // Loading has to come before keeping the typed fields. In the other order a window without
  // "_cargado" would have the typed values overwritten by the stored ones.
  load_once(context);
  keep_typed(context);
  if (event == "config.guardar") save(context);
  return true;
}

}  // namespace quelvo::screens
