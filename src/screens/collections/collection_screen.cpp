/*
 * Takes one customer payment through two faces, chosen by the window value "paso": an entry face
 * and a confirmation face. Each event first copies the fields the page sent into the window's
 * values and then acts on those values, so the confirmation works from what was kept and not from
 * its own form. A review without a refusal moves forward, and a successful save or a step back
 * returns to the entry face.
 */
#include "screens/collections/collection_screen.h"

#include "domain/days.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/text.h"
#include "screens/collections/collection_entry_face.h"
#include "screens/collections/collection_review.h"
#include "screens/common/office_parts.h"
#include "shell/actions/collection_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;

namespace {

// The customer is not in this list because it arrives as the pressed button's "_valor" and is
// stored by the choosing event.
constexpr const char* kTypedFields[] = {"buscar", "fecha", "importe", "detalle"};

// The customer another screen left for this one is taken once, when the screen opens, so that
// coming back later starts with no customer.
void open_once(ScreenContext& context) {
  auto& values = context.window.values;
  // Both render and handle call this, so the mark is what keeps a later call from putting today's
  // date over one the person typed.
  if (values.contains("_abierto")) return;
  values["_abierto"] = true;
  values["cliente"] = std::exchange(context.window.cobro_cliente, {});
  values["fecha"] = domain::today(context.store.now());
}

// Any other text in "paso", such as the empty one left by a save or a step back, means the entry
// face.
bool confirming(ScreenContext& context) { return context.window.value("paso") == "confirmar"; }

Html confirmation_face(ScreenContext& context) {
  const store::Row* cliente = selected_customer(context);
  std::string detalle(domain::trim(context.window.value("detalle")));
  std::vector<Html> rows = {
      summary_row("Cliente", cliente ? (*cliente)[domain::key::nombre].str() : ""),
      summary_row("Fecha", domain::display_date(context.window.value("fecha"))),
      summary_row("Monto", domain::format_money(typed_amount(context).value_or(0)))};
  if (!detalle.empty()) rows.push_back(summary_row("Detalle", detalle));
  return element("dl", {{"class", "resumen"}}, std::move(rows)) +
         element("p", {{"class", "nota"}},
                 {text("Este cobro no se puede modificar. Se distribuye entre las 4 cuentas.")}) +
         event_form("cobros.confirmar",
                    {error_banner(context.window.value("error")), save_button()});
}

void keep_typed(EventContext& context) {
  // A field absent from the form keeps its earlier value. The confirmation form has no inputs of
  // these names, so the amount and the detail typed before are still there when it is saved.
  for (const char* name : kTypedFields)
    if (context.form.contains(name)) context.window.values[name] = context.field(name);
}

void review(EventContext& context) {
  std::string refusal =
      review_collection(selected_customer(context) != nullptr, typed_amount(context));
  // Written on both outcomes, so a review that passes also wipes the refusal of an earlier one.
  context.window.values["error"] = refusal;
  if (refusal.empty()) context.window.values["paso"] = "confirmar";
}

// Acts only on the confirmation face: a second press that arrives after the save finds the entry
// face and does nothing.
void confirm(EventContext& context) {
  if (!confirming(context)) return;
  auto& values = context.window.values;
  shell::ActionResult result =
      shell::guardar_cobro(context.store, {{"clienteId", context.window.value("cliente")},
                                           {"fecha", context.window.value("fecha")},
                                           {"monto", typed_amount(context).value_or(0)},
                                           {"detalle", context.window.value("detalle")}});
  values["error"] = result.error;
  // On a failure "paso" stays at "confirmar", so the same face comes back with the error and the
  // save can be tried again.
  if (!result.ok) return;
  values["guardado"] = "Cobro guardado. El importe se distribuyó en las cuentas.";
  values["paso"] = "";
  // The date is left as it was, so the next collection starts on the same day.
  for (const char* cleared : {"importe", "detalle", "cliente"}) values[cleared] = "";
}

void back(EventContext& context) {
  if (confirming(context))
    context.window.values["paso"] = "";
  else
    context.go_to = "/";
}

}  // namespace

Html CollectionScreen::render(ScreenContext& context) {
  open_once(context);
  return shell::page_frame(
      context, {.title = "Cobros", .back_event = "cobros.volver"},
      shell::notice_banner(context) + ok_banner(context.window.value("guardado")) +
          (confirming(context) ? confirmation_face(context) : collection_entry_face(context)));
}

void CollectionScreen::handle(std::string_view event, EventContext& context) {
  // The starting values must go in before the typed ones: in the opposite order, an event that is
  // the first call would have its date replaced by today's.
  open_once(context);
  keep_typed(context);
  auto& values = context.window.values;
  if (event == "cobros.elegir")
    values["cliente"] = context.field("_valor");
  else if (event == "cobros.cambiar")
    values["cliente"] = "";
  else if (event == "cobros.revisar")
    review(context);
  else if (event == "cobros.confirmar")
    confirm(context);
  else if (event == "cobros.volver")
    back(context);
}

}  // namespace quelvo::screens
