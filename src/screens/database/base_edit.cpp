/*
 * Edits one customer, collection, payment, purchase or movement in a form whose state lives in the
 * window's values. `start_base_edit` copies the record there, `base_edit_form` draws from the
 * copy, and `handle_base_edit_event` updates it and finally saves. "editando" holds the record's
 * id and doubles as the open flag: while it is empty, events are refused. The "e_" values are the
 * working copy, so the stored record changes only through the correction actions called on saving.
 */
#include "screens/database/base_edit.h"

#include <algorithm>

#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/form_controls.h"
#include "screens/common/typed_fields.h"
#include "screens/corrections/customer_choice.h"
#include "screens/record_fields.h"
#include "shell/actions/correction_actions.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;
namespace json = boost::json;

namespace {

constexpr std::string_view kRound = "edicion_ronda";
// The inputs `keep_typed` reads back under their round names. The payment mode and the chosen
// customer are missing because they arrive as button events, and the customer search because its
// input has a plain name.
constexpr const char* kTyped[] = {"nombre", "telefono", "fecha", "monto", "detalle"};

// "4500,00": two decimals, a decimal comma and no thousands points.
std::string amount_text(const store::Value& stored) {
  // The points dropped here are the thousands separators: "1.234.567,00" becomes "1234567,00".
  std::string text = domain::format_money_plain(domain::cents_of(stored));
  text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
  return text;
}

std::string typed(const shell::WindowSession& window, std::string_view name) {
  return window.value("e_" + std::string(name));
}

// The input's name carries the round but its value comes from the "e_" copy, so a redraw shows
// what was typed. `keep_typed` must build the name the same way or the text is lost.
Html typed_field(const shell::WindowSession& window, std::string_view caption,
                 std::string_view name, std::string_view type = "text") {
  return field(
      caption, in_round(window, kRound, name),
      {.type = type, .value = typed(window, name), .input_mode = name == "monto" ? "decimal" : ""});
}

Html mode_choices(const shell::WindowSession& window) {
  const std::string mode = typed(window, "modalidad");
  const auto choice = [&](std::string_view value, std::string_view label) {
    return choice_button(
        {.label = label, .event = "base.modalidad", .value = value, .chosen = mode == value});
  };
  return element("h4", {}, {text("Modalidad de pago")}) +
         element("div", {{"class", "elecciones"}},
                 {choice("contrarreembolso", "Contrarreembolso"),
                  choice("cuenta_corriente", "Cuenta corriente")});
}

// A customer has name, phone and payment mode; the other kinds share date, amount and detail. A
// collection also gets the customer choice, placed first, since it can be moved to another
// customer.
std::vector<Html> inputs_of(ScreenContext& context, BaseKind kind) {
  const shell::WindowSession& window = context.window;
  if (kind == BaseKind::cliente)
    return {typed_field(window, "Nombre", "nombre"),
            typed_field(window, "Teléfono", "telefono", "tel"), mode_choices(window)};
  std::vector<Html> inputs;
  if (kind == BaseKind::cobro)
    inputs.push_back(customer_choice(context, {.chosen_id = typed(window, "cliente"),
                                               .search = typed(window, "buscar_cliente"),
                                               .prefix = "base"}));
  inputs.push_back(typed_field(window, "Fecha", "fecha", "date"));
  inputs.push_back(typed_field(window, "Monto", "monto"));
  inputs.push_back(typed_field(window, "Detalle", "detalle"));
  return inputs;
}

// Copies across only inputs present in the form. One that was not sent keeps its earlier value,
// whereas one sent empty is stored as empty, which lets a user clear a field.
void keep_typed(EventContext& context) {
  for (const char* name : kTyped) {
    const std::string field = in_round(context.window, kRound, name);
    if (context.form.contains(field))
      context.window.values["e_" + std::string(name)] = context.field(field);
  }
  if (context.form.contains("buscar_cliente"))
    context.window.values["e_buscar_cliente"] = context.field("buscar_cliente");
}

BaseKind edited_kind(const shell::WindowSession& window) {
  // The leading zero lets an unset value parse: "" reads as 0, where `std::stoi` would throw, and
  // "3" reads as "03", still 3.
  return BaseKind(std::stoi("0" + window.value("editando_tipo")));
}

// Nothing when the amount does not read, or, for a payment, purchase or movement, is not above
// zero: the form stays open as it is.
std::optional<shell::ActionResult> call_store(EventContext& context) {
  const shell::WindowSession& window = context.window;
  const std::string id = window.value("editando");
  const BaseKind kind = edited_kind(window);
  shell::AppStore& store = context.store;
  if (kind == BaseKind::cliente) {
    const store::Row* cliente = store.tables()["clientes"].get(id);
    json::object cambios = {{"nombre", typed(window, "nombre")},
                            {"telefono", typed(window, "telefono")},
                            {"modalidad", typed(window, "modalidad")}};
    // The form has no inputs for these three fields, so their stored values are sent along
    // unchanged with the correction.
    if (cliente) {
      cambios["razonSocial"] = (*cliente)[field_key::razon_social].str();
      cambios["cuit"] = (*cliente)[key::cuit].str();
      cambios["condicionIva"] = (*cliente)[field_key::condicion_iva].str();
    }
    return shell::corregir_cliente(store, id, cambios);
  }
  const std::optional<std::int64_t> monto = domain::read_money_text(typed(window, "monto"));
  // Leaves before any action is called, so an amount that does not read never reaches the store.
  if (!monto || (kind != BaseKind::cobro && *monto <= 0)) return std::nullopt;
  json::object cambios = {
      {"fecha", typed(window, "fecha")}, {"monto", *monto}, {"detalle", typed(window, "detalle")}};
  if (kind == BaseKind::cobro) {
    cambios["clienteId"] = typed(window, "cliente");
    return shell::corregir_pago(store, id, cambios);
  }
  if (kind == BaseKind::compra) return shell::corregir_compra_base(store, id, cambios);
  return shell::corregir_movimiento_base(store, id, cambios);
}

std::string_view saved_text(BaseKind kind) {
  // `movimiento` breaks out to the return below the switch, which also gives the function a result
  // on every path.
  switch (kind) {
    case BaseKind::cliente:
      return "Cliente actualizado.";
    case BaseKind::cobro:
      return "Pago actualizado. El reparto en las cuentas se volvió a calcular.";
    case BaseKind::pago:
      return "Pago actualizado.";
    case BaseKind::compra:
      return "Compra actualizada.";
    case BaseKind::movimiento:
      break;
  }
  return "Movimiento actualizado.";
}

// There are three outcomes. No result leaves the window as it was, a refused correction shows its
// error with the form still open, and a successful one sets the message and clears "editando",
// which closes the form.
void save(EventContext& context) {
  std::optional<shell::ActionResult> result = call_store(context);
  if (!result) return;
  auto& values = context.window.values;
  values["error"] = result->error;
  if (!result->ok) return;
  values["ok"] = saved_text(edited_kind(context.window));
  values["editando"] = "";
}

}  // namespace

std::string_view base_kind_id(BaseKind kind) {
  // Indexed by the enum's number, so the order here must follow `BaseKind`, and a new kind needs
  // an entry.
  constexpr std::string_view kIds[] = {"cliente", "cobro", "pago", "compra", "movimiento"};
  return kIds[int(kind)];
}

// Fills the working copy for all kinds alike, so nothing remains from a previously edited record;
// fields the kind does not use are simply not drawn.
void start_base_edit(EventContext& context, BaseKind kind, const store::Row& record) {
  auto& values = context.window.values;
  values["editando"] = record[key::id].str();
  values["editando_tipo"] = std::to_string(int(kind));
  values["e_nombre"] = record[key::nombre].str();
  values["e_telefono"] = record[field_key::telefono].str();
  // Anything other than "cuenta_corriente", empty included, becomes "contrarreembolso", so one of
  // the two buttons is always chosen.
  values["e_modalidad"] =
      record[key::modalidad].str() == "cuenta_corriente" ? "cuenta_corriente" : "contrarreembolso";
  values["e_cliente"] = record[key::cliente_id].str();
  values["e_buscar_cliente"] = "";
  values["e_fecha"] = record[key::fecha].str();
  values["e_monto"] = kind == BaseKind::cliente ? "" : amount_text(record[key::monto]);
  values["e_detalle"] = record[key::detalle].str();
  // Moves on to a new round so that the inputs of this edit get different names from those of the
  // last one.
  next_round(context.window, kRound);
}

// Expects `start_base_edit` to have run for the same kind: `kind` picks the inputs, but their
// values come from the window.
Html base_edit_form(ScreenContext& context, BaseKind kind) {
  std::vector<Html> parts = inputs_of(context, kind);
  parts.push_back(element("div", {{"class", "fila-acciones"}},
                          {busy_submit("Guardar cambios", "Guardando…"),
                           event_button("Cancelar", "base.cancelar", {}, "boton secundario")}));
  return form_of("base.guardar", std::move(parts), "formulario edicion");
}

bool handle_base_edit_event(std::string_view event, EventContext& context) {
  auto& values = context.window.values;
  if (!event.starts_with("base.") || context.window.value("editando").empty()) return false;
  // Runs before the branches because each event redraws the form: without it, picking a payment
  // mode would discard a name typed just before, and saving would use old text.
  keep_typed(context);
  if (event == "base.guardar")
    save(context);
  else if (event == "base.modalidad")
    values["e_modalidad"] = context.field("_valor");
  else if (event == "base.cliente")
    values["e_cliente"] = context.field("_valor");
  else if (event == "base.cambiar_cliente")
    values["e_cliente"] = "";
  else if (event == "base.cancelar")
    values["editando"] = "";
  else
    return event == "base.buscar_cliente";
  // Searching for a customer needs nothing beyond `keep_typed`, so its event just counts as
  // handled; an unknown "base." event returns false for the caller to deal with.
  return true;
}

}  // namespace quelvo::screens
