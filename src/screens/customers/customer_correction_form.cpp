/*
 * Keeps a customer's correction form in the window's values between drawings and sends it to the
 * store on request. fill_correction_once must run before the form is drawn or saved, since both
 * read those values and not the stored row. "abierto" tells the page whether to show the form,
 * "error" holds the reason of a refused save and "guardado" the message of a good one. The events
 * of the open form first keep what was typed, so a redraw or a save works with the latest text.
 */
#include "screens/customers/customer_correction_form.h"

#include "access/roles.h"
#include "domain/cuit.h"
#include "domain/record_keys.h"
#include "shell/actions/correction_actions.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

// Form field names, and the customer fields they are filled from.
struct FormField {
  const char* name;
  const char* stored;
};
// These are copied as stored. The CUIT and the payment days are left out because
// fill_correction_once has to turn them into display text first.
constexpr FormField kTextFields[] = {{"nombre", "nombre"},
                                     {"telefono", "telefono"},
                                     {"domicilio", "domicilio"},
                                     {"referencia", "referencia"},
                                     {"observacion", "observacion"},
                                     {"razon_social", "razon_social"},
                                     {"condicion_iva", "condicion_iva"}};
// "modalidad" is missing since it isn't an input: its buttons send an event that sets it.
constexpr const char* kTypedFields[] = {"nombre",     "telefono",      "domicilio",
                                        "referencia", "observacion",   "razon_social",
                                        "cuit",       "condicion_iva", "plazo"};

bool may_invoice(shell::ScreenContext& context) {
  const access::SignedInUser& user = context.store.user();
  return access::has_permission(user.rol, "facturas", user.areas);
}

// A stored 30 gives "30" and 0 gives "0", while no stored number gives an empty text, which the
// form explains as no agreed term yet.
std::string plazo_text(const store::Row& cliente) {
  const std::optional<std::int64_t> days = cliente[key::plazo_dias].integer();
  return days ? std::to_string(*days) : std::string();
}

Html text_field(shell::ScreenContext& context, std::string_view caption, const char* name,
                std::string_view help = {}, std::string_view input_mode = {}) {
  return field(caption, name, {.value = context.window.value(name), .input_mode = input_mode},
               help);
}

Html fiscal_fields(shell::ScreenContext& context) {
  if (!may_invoice(context)) return {};
  return text_field(context, "Razón social", "razon_social") +
         text_field(context, "CUIT o CUIL", "cuit", {}, "numeric") +
         select_field("Condición frente al IVA", "condicion_iva",
                      {{"", "Sin informar"},
                       {"responsable_inscripto", "Responsable inscripto"},
                       {"monotributo", "Monotributo"},
                       {"exento", "Exento"},
                       {"consumidor_final", "Consumidor final"}},
                      {.selected = context.window.value("condicion_iva")});
}

Html payment_mode(shell::ScreenContext& context) {
  // Any value other than "cuenta_corriente" counts as "contrarreembolso", so exactly one of the
  // two buttons is marked.
  const bool on_account = context.window.value("modalidad") == "cuenta_corriente";
  Html choices = element("div", {{"class", "elecciones"}},
                         {choice_button({.label = "Contrarreembolso",
                                         .sub_label = "Abona al recibir",
                                         .event = "cliente.modalidad",
                                         .value = "contrarreembolso",
                                         .chosen = !on_account}),
                          choice_button({.label = "Cuenta corriente",
                                         .sub_label = "Abona con posterioridad",
                                         .event = "cliente.modalidad",
                                         .value = "cuenta_corriente",
                                         .chosen = on_account})});
  // The days are asked for only on a current account. While the input is hidden its value stays in
  // the window, so going back to a current account shows the same days again.
  if (!on_account) return choices;
  return choices + field("Plazo en días", "plazo",
                         {.value = context.window.value("plazo"),
                          .max_length = 3,
                          .input_mode = "numeric",
                          .digits_only = true},
                         "Desde la fecha de la entrega. Vacío significa que todavía no hay un "
                         "plazo acordado.");
}

void keep_typed(shell::EventContext& context) {
  // An input that wasn't drawn isn't in the sent form, and skipping it keeps its old value.
  // Without the check, a user who sees no fiscal inputs could end up saving an empty CUIT.
  for (const char* name : kTypedFields)
    if (context.form.contains(name)) context.window.values[name] = context.field(name);
}

// The fiscal members go too when their inputs are hidden, as they were filled in.
void save(shell::EventContext& context, std::string_view cliente_id) {
  auto& values = context.window.values;
  const std::string modalidad = context.window.value("modalidad");
  // The days go only with a current account: with 30 typed and "contrarreembolso" then chosen,
  // plazoDias is sent empty.
  const shell::ActionResult result = shell::corregir_cliente(
      context.store, cliente_id,
      {{"nombre", context.window.value("nombre")},
       {"telefono", context.window.value("telefono")},
       {"domicilio", context.window.value("domicilio")},
       {"referencia", context.window.value("referencia")},
       {"observacion", context.window.value("observacion")},
       {"modalidad", modalidad},
       {"plazoDias", modalidad == "cuenta_corriente" ? context.window.value("plazo") : ""},
       {"razonSocial", context.window.value("razon_social")},
       {"cuit", context.window.value("cuit")},
       {"condicionIva", context.window.value("condicion_iva")}});
  values["error"] = result.error;
  // On a refusal "abierto" is left as it is, so the form stays open with the typed text and the
  // error above its buttons.
  if (!result.ok) return;
  values["abierto"] = "";
  values["guardado"] = "Datos del cliente actualizados.";
}

}  // namespace

void fill_correction_once(shell::ScreenContext& context, const store::Row& cliente) {
  auto& values = context.window.values;
  // The presence of the mark is what counts. Filling again on a later drawing would replace the
  // typed text with the stored data.
  if (values.contains("_llenado")) return;
  values["_llenado"] = true;
  for (const FormField& f : kTextFields)
    values[f.name] = std::string(cliente[store::FieldKey(f.stored)].str());
  const std::string_view modalidad = cliente[key::modalidad].str();
  values["modalidad"] = modalidad.empty() ? "contrarreembolso" : std::string(modalidad);
  values["plazo"] = plazo_text(cliente);
  values["cuit"] = domain::cuit_display(cliente[key::cuit].str());
}

Html correction_form(shell::ScreenContext& context) {
  return event_form(
      "cliente.guardar",
      {text_field(context, "Nombre", "nombre"),
       text_field(context, "Teléfono", "telefono", {}, "tel"),
       text_field(context, "Domicilio de entrega", "domicilio",
                  "Calle y número. Puede quedar vacío."),
       text_field(context, "Referencia", "referencia", "Piso, timbre o entre calles."),
       text_field(context, "Observación", "observacion", "Horario o una indicación del pedido."),
       fiscal_fields(context), payment_mode(context), error_banner(context.window.value("error")),
       element("div", {{"class", "fila-acciones"}},
               {element("button", {{"type", "submit"}, {"class", "boton principal"}},
                        {element("span", {{"class", "si-libre"}}, {text("Guardar datos")}),
                         element("span", {{"class", "si-ocupado"}}, {text("Guardando…")})}),
                event_button("Cancelar", "cliente.cancelar", {}, "boton secundario")})});
}

// Returns false for an event it doesn't know, so the page can try its own. Cancelling closes the
// form without restoring the stored data: the text is kept and shows again on reopening.
bool handle_correction_event(std::string_view event, shell::EventContext& context,
                             std::string_view cliente_id) {
  auto& values = context.window.values;
  if (event == "cliente.corregir") {
    values["abierto"] = "1";
    // The message of an earlier save would otherwise stay on the page above the reopened form.
    values["guardado"] = "";
  } else if (event == "cliente.cancelar") {
    keep_typed(context);
    values["abierto"] = "";
  } else if (event == "cliente.modalidad") {
    // The form is redrawn from the window after the mode changes, so the other inputs are stored
    // first or their latest text would be lost.
    keep_typed(context);
    values["modalidad"] = context.field("_valor");
  } else if (event == "cliente.guardar") {
    keep_typed(context);
    save(context, cliente_id);
  } else {
    return false;
  }
  return true;
}

}  // namespace quelvo::screens
