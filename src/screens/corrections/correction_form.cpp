/*
 * Edits one stored record through the window's working values. A table of fields per kind drives
 * the prefilling, the drawing and the reading back, so these three steps stay in agreement.
 * Loading a record fills the values and starts a new round of input names; each later event should
 * keep what was typed before the form is drawn again or saved. Saving builds the changes from the
 * values and passes them to the store action of the kind.
 */
#include "screens/corrections/correction_form.h"

#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/form_controls.h"
#include "screens/common/typed_fields.h"
#include "screens/corrections/correction_rows.h"
#include "screens/corrections/customer_choice.h"
#include "screens/record_fields.h"
#include "shell/actions/correction_actions.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/event_values.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;
namespace json = boost::json;

namespace {

// Drawing and reading back must both name their inputs with this key, or the typed fields would
// not be found in the form.
constexpr std::string_view kRound = "fila_ronda";

// Decides both how a stored value becomes the starting text and which control shows it.
enum class Input { text, phone, date, money, mode, payment_state, customer };

struct FormField {
  std::string_view name;  // of the working value and, with the round, of the input
  std::string_view caption;
  Input input;
  const store::FieldKey* stored;  // where the record keeps it
};

// These names are also the keys of the changes sent to the store, so renaming one changes what the
// action receives.
constexpr FormField kCustomerFields[] = {
    {"nombre", "Nombre", Input::text, &key::nombre},
    {"telefono", "Teléfono", Input::phone, &field_key::telefono},
    {"modalidad", "Modalidad", Input::mode, &key::modalidad},
    {"domicilio", "Domicilio", Input::text, &field_key::domicilio},
    {"referencia", "Referencia", Input::text, &field_key::referencia},
    {"observacion", "Observación", Input::text, &field_key::observacion},
};
// Here the names are only local: delivery_changes looks them up and sends others, such as
// "montoTotal" for "total".
constexpr FormField kDeliveryFields[] = {
    {"fecha", "Fecha", Input::date, &key::fecha},
    {"cliente", "Cliente", Input::customer, &key::cliente_id},
    {"descripcion", "Descripción", Input::text, &key::descripcion},
    {"total", "Total", Input::money, &key::monto_total},
    {"estado", "Estado", Input::payment_state, &key::estado},
    {"cobrado", "Cobrado", Input::money, &key::monto_cobrado},
};
constexpr FormField kCollectionFields[] = {
    {"fecha", "Fecha", Input::date, &key::fecha},
    {"cliente", "Cliente", Input::customer, &key::cliente_id},
    {"monto", "Monto", Input::money, &key::monto},
    {"detalle", "Detalle", Input::text, &key::detalle},
};
constexpr FormField kAccountFields[] = {
    {"fecha", "Fecha", Input::date, &key::fecha},
    {"detalle", "Detalle", Input::text, &key::detalle},
    {"monto", "Monto", Input::money, &key::monto},
};

std::span<const FormField> fields_of(std::string_view kind) {
  if (kind == "cliente") return kCustomerFields;
  if (kind == "entrega") return kDeliveryFields;
  if (kind == "cobro") return kCollectionFields;
  // Purchases and movements share these fields, and an unknown kind gets them too.
  return kAccountFields;
}

// The prefix keeps a record's fields apart from the screen's own values, such as "error" or
// "confirmado": "fecha" is kept as "f_fecha".
std::string value_key(std::string_view name) { return "f_" + std::string(name); }

std::string typed(const shell::WindowSession& window, std::string_view name) {
  return window.value(value_key(name));
}

std::string prefilled(const store::Row& record, const FormField& f) {
  const store::Value stored = record[*f.stored];
  // An amount the record does not have starts as an empty field, which keeps it distinct from a
  // stored zero.
  if (f.input == Input::money)
    return stored.missing() || stored.is_null()
               ? ""
               : domain::format_money_plain(domain::cents_of(stored));
  // A record with no state starts as "pagado"; any other stored state is passed on as it is.
  if (f.input == Input::payment_state)
    return stored.str().empty() ? "pagado" : std::string(stored.str());
  // Everything but "cuenta_corriente" becomes "contrarreembolso", so the value always matches one
  // of the two options drawn for it.
  if (f.input == Input::mode)
    return stored.str() == "cuenta_corriente" ? "cuenta_corriente" : "contrarreembolso";
  return std::string(stored.str());
}

Html input_of(ScreenContext& context, const FormField& f) {
  const shell::WindowSession& window = context.window;
  const std::string name = in_round(window, kRound, f.name);
  const std::string value = typed(window, f.name);
  switch (f.input) {
    // The customer is picked through a control of its own, which gets the search text and an event
    // prefix but no round name.
    case Input::customer:
      return customer_choice(
          context,
          {.chosen_id = value, .search = window.value("buscar_cliente"), .prefix = "correcciones"});
    case Input::mode:
      return select_field(
          f.caption, name,
          {{"contrarreembolso", "Contrarreembolso"}, {"cuenta_corriente", "Cuenta corriente"}},
          {.selected = value});
    case Input::payment_state:
      // The live event is there because the state decides whether the "cobrado" field is drawn at
      // all.
      return select_field(f.caption, name,
                          {{"pagado", "Pagado"},
                           {"falta_diferencia", "Falta diferencia"},
                           {"no_abono", "No abonó"}},
                          {.selected = value, .live_event = "correcciones.estado"});
    case Input::date:
      return field(f.caption, name, {.type = "date", .value = value});
    case Input::phone:
      return field(f.caption, name, {.type = "tel", .value = value, .input_mode = "tel"});
    case Input::money:
      // Only a partial payment needs an amount of its own. For the other states the field is left
      // out, though its text stays in the working values.
      if (f.name == "cobrado")
        return typed(window, "estado") != "falta_diferencia"
                   ? Html()
                   : field(f.caption, name, {.value = value, .input_mode = "decimal"},
                           "Mayor a cero y menor que el total.");
      return field(f.caption, name, {.value = value, .input_mode = "decimal"});
    case Input::text:
      break;
  }
  return field(f.caption, name, {.value = value});
}

std::int64_t money_typed(const shell::WindowSession& window, std::string_view name) {
  // Text that cannot be read as money counts as 0, and it is that 0 which reaches the store
  // action.
  return domain::read_money_text(typed(window, name)).value_or(0);
}

json::object delivery_changes(const shell::WindowSession& window) {
  const std::string estado = typed(window, "estado");
  const std::int64_t total = money_typed(window, "total");
  // The state decides the amount, so text left over in "cobrado" has no effect once the state
  // changes. With a total of 5000 and 3000 typed, "pagado" sends 5000, "falta_diferencia" sends
  // 3000 and any other state sends 0.
  const std::int64_t cobrado = estado == "pagado"             ? total
                               : estado == "falta_diferencia" ? money_typed(window, "cobrado")
                                                              : 0;
  return {{"fecha", typed(window, "fecha")},
          {"clienteId", typed(window, "cliente")},
          {"descripcion", typed(window, "descripcion")},
          {"montoTotal", total},
          {"estado", estado},
          {"montoCobrado", cobrado}};
}

shell::ActionResult call_store(EventContext& context, std::string_view kind, std::string_view id) {
  const shell::WindowSession& window = context.window;
  shell::AppStore& store = context.store;
  if (kind == "cliente") {
    json::object cambios;
    // All the fields go out as typed, including those the person did not change.
    for (const FormField& f : kCustomerFields) cambios[f.name] = typed(window, f.name);
    return shell::corregir_cliente(store, id, cambios);
  }
  if (kind == "entrega") return shell::corregir_entrega(store, id, delivery_changes(window));
  // These three serve collections, purchases and movements; only a collection adds its customer.
  json::object cambios = {{"fecha", typed(window, "fecha")},
                          {"monto", money_typed(window, "monto")},
                          {"detalle", typed(window, "detalle")}};
  if (kind == "cobro") {
    cambios["clienteId"] = typed(window, "cliente");
    return shell::corregir_pago(store, id, cambios);
  }
  if (kind == "compra") return shell::corregir_compra_base(store, id, cambios);
  // Takes "movimiento" and any kind not named above.
  return shell::corregir_movimiento_base(store, id, cambios);
}

Html confirmation_box(const shell::WindowSession& window) {
  const bool ticked = window.value("confirmado") == "1";
  std::vector<Attr> attrs = {{"type", "checkbox"},
                             {"id", "campo-confirmo"},
                             {"name", "confirmo"},
                             {"value", "1"},
                             {"checked", "", ticked}};
  // The box reports its change at once because the save button is drawn disabled or enabled from
  // the kept mark.
  for (Attr& attr : live_field_attributes("correcciones.marca", "change"))
    attrs.push_back(std::move(attr));
  return element("div", {{"class", "campo casilla"}},
                 {element("input", attrs, {}),
                  element("label", {{"for", "campo-confirmo"}},
                          {text("Confirmo que quiero corregir este registro.")})});
}

}  // namespace

void load_correction(EventContext& context, std::string_view kind, std::string_view id) {
  const store::Row* record = context.store.tables()[correction_kind(kind).table].get(id);
  // If the record is no longer there, the working values and the round stay as they were.
  if (!record) return;
  for (const FormField& f : fields_of(kind))
    context.window.values[value_key(f.name)] = prefilled(*record, f);
  context.window.values["buscar_cliente"] = "";
  // The new round renames the inputs, so the page shows the values just loaded and does not hold
  // on to text typed for the previous record.
  next_round(context.window, kRound);
}

Html correction_form(ScreenContext& context, std::string_view kind) {
  std::vector<Html> parts = {element("h2", {}, {text("Datos a corregir")})};
  for (const FormField& f : fields_of(kind)) parts.push_back(input_of(context, f));
  const bool ticked = context.window.value("confirmado") == "1";
  parts.push_back(confirmation_box(context.window));
  // Disabled until the box is ticked, which is known here only after its mark has been kept.
  parts.push_back(busy_submit("Guardar corrección", "Guardando…", !ticked));
  return form_of("correcciones.guardar", std::move(parts), "formulario tarjeta");
}

void keep_correction_typed(EventContext& context, std::string_view kind) {
  auto& values = context.window.values;
  for (const FormField& f : fields_of(kind)) {
    // The name includes the current round, so an input left from an earlier one is not taken for
    // this record's.
    const std::string name = in_round(context.window, kRound, f.name);
    if (context.form.contains(name)) values[value_key(f.name)] = context.field(name);
  }
  if (context.form.contains("buscar_cliente"))
    values["buscar_cliente"] = context.field("buscar_cliente");
  // Written without asking whether the form contains it: a browser does not send an unticked box,
  // so its absence has to clear the mark.
  values["confirmado"] = context.field("confirmo") == "1" ? "1" : "";
}

bool save_correction(EventContext& context, std::string_view kind, std::string_view id) {
  shell::ActionResult result = call_store(context, kind, id);
  // Replaced on success as well, so the message of an earlier attempt does not outlast it.
  context.window.values["error"] = result.error;
  return result.ok;
}

}  // namespace quelvo::screens
