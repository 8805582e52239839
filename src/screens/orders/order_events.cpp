/*
 * Carries out the events of the order form and of the lists around it. handle_order_event finds
 * the handler in a table, takes the posted fields into the window's values and only then runs it,
 * so a handler reads what was just typed. Handlers change step through `paso` and leave their
 * messages in the shared error value or in the window's `aviso`. Accepting, cancelling and saving
 * go through the store, whose result decides what is shown.
 */
#include "screens/orders/order_events.h"

#include <algorithm>
#include <optional>

#include "domain/orders/order_message.h"
#include "domain/orders/quantities.h"
#include "domain/readers.h"
#include "domain/text.h"
#include "domain/text_cut.h"
#include "screens/common/shown_rows.h"
#include "screens/orders/order_saving.h"
#include "screens/orders/order_steps.h"
#include "screens/orders/order_values.h"
#include "screens/orders/order_view.h"
#include "shell/actions/order_actions.h"

namespace quelvo::screens::orders {
namespace {

using shell::EventContext;

constexpr std::string_view kAccepted =
    "Pedido aceptado. Entra en la hoja del depósito. La existencia física no se borra: baja lo "
    "disponible.";
constexpr std::string_view kSaved =
    "Pedido aceptado. Queda reservado para el depósito y no vuelve a cargarse.";

json::object& values_of(EventContext& context) { return context.window.values; }

// There is a single error text for the whole page, and the flag beside it tells whether it belongs
// above the lists. An empty message clears whatever was there.
void show_error(EventContext& context, std::string_view message, bool above_lists) {
  values_of(context)[value::error] = message;
  values_of(context)[value::error_en_lista] = above_lists ? "1" : "";
}

// A new step is shown from the top of the page, where its heading and any notice are.
void go_to_step(EventContext& context, std::string_view paso) {
  values_of(context)[value::paso] = paso;
  context.to_top = true;
}

void accept(EventContext& context) {
  const shell::ActionResult result =
      shell::aceptar_preventa(context.store, context.field("_valor"));
  // Written on success as well, so the text of an earlier attempt is replaced by this result's
  // own.
  show_error(context, result.error, true);
  if (result.ok) context.window.aviso = kAccepted;
}

void cancel(EventContext& context) {
  const shell::ActionResult result =
      shell::cancelar_preventa(context.store, context.field("_valor"));
  if (!result.ok) show_error(context, result.error, true);
}

// Creating and choosing a customer exclude each other: this clears the chosen id, and
// choose_customer clears `creando`.
void open_new_customer(EventContext& context) {
  set_text(values_of(context), value::creando, "1");
  set_text(values_of(context), value::cliente_id, "");
  show_error(context, "", false);
  context.focus = value::nuevo_nombre;
}

void write_a_product(EventContext& context) {
  const std::size_t line = add_written_line(values_of(context));
  // Field names end in the line's position, counted from 0: the third written line gets the focus
  // on "escrita_producto:2".
  context.focus = std::string(kWrittenProductField) + std::to_string(line);
}

void choose_customer(EventContext& context) {
  set_text(values_of(context), value::cliente_id, context.field("_valor"));
  set_text(values_of(context), value::creando, "");
  show_error(context, "", false);
  go_to_step(context, "productos");
}

void continue_with_new_customer(EventContext& context) {
  // A press that arrives when the form is on another step, or after the new-customer card was
  // closed, must not move the form.
  if (step(values_of(context)) != "cliente" || !creating_customer(values_of(context))) return;
  const std::string nombre = text_value(values_of(context), value::nuevo_nombre);
  // The length is taken after trimming, so a single letter with spaces around it is still refused.
  if (domain::text_length(domain::trim(nombre)) < 2) {
    show_error(context, "Falta el nombre del cliente.", false);
    return;
  }
  show_error(context, "", false);
  go_to_step(context, "productos");
}

// "+" and "−" set the quantity from what it reads now; the inputs are then drawn anew.
void step_quantity(EventContext& context, double by) {
  const std::string id = context.field("_valor");
  // A quantity that is missing or cannot be read counts as 0, so "+" starts it at 1. The result
  // never goes below zero: "−" on 0.5 gives max(-0.5, 0) = 0, which is stored as an empty text
  // rather than as a zero.
  const double now = domain::read_quantity(catalog_quantity(values_of(context), id)).value_or(0);
  const double next = domain::round_quantity(std::max(now + by, 0.0));
  set_catalog_quantity(values_of(context), id, next > 0 ? domain::quantity_text(next) : "");
  count_adjustment(values_of(context));
}

void continue_to_confirmation(EventContext& context) {
  // The draft is recomputed from the fields just taken in; without any line that counts, the form
  // stays on its step.
  if (order_view(context).draft.lineas.empty()) return;
  show_error(context, "", false);
  go_to_step(context, "confirmar");
}

// Acts only on the confirmation step: after a save the form is back at the first step, so a
// second press that arrives late does nothing.
void save(EventContext& context) {
  if (step(values_of(context)) != "confirmar") return;
  const OrderView view = order_view(context);
  // The signed-in user's id stands in only when `vendedor` was never set. A stored empty text
  // stays empty and counts as no choice, which check_seller refuses if the catalog has sellers.
  const OrderSeller seller = order_seller(
      view.vendedores, text_value(view.values, value::vendedor, context.store.user().usuario_id),
      context.store.user());
  if (const std::string_view refusal =
          check_order_form(view.draft, check_seller(view.vendedores, seller));
      !refusal.empty()) {
    // The refusal may be a view into view.draft, so `view` has to live until the text is stored
    // here.
    show_error(context, refusal, false);
    return;
  }
  const shell::ActionResult result = shell::guardar_preventa(
      context.store, order_arguments(view.values, view.draft, seller, view.today));
  if (!result.ok) {
    show_error(context, result.error, false);
    return;
  }
  context.window.aviso = kSaved;
  // Only a stored order clears the form. The refusals above return earlier and leave the typed
  // values in place for another try.
  start_again(values_of(context));
  context.to_top = true;
}

struct Handler {
  std::string_view event;
  void (*act)(EventContext&);
};

// "preventa.escribir" has an empty action because its whole effect, taking in the posted fields,
// has already happened when the handler is called.
constexpr Handler kHandlers[] = {
    {"preventa.volver", [](EventContext& context) { context.go_to = "/"; }},
    {"preventa.escribir", [](EventContext&) {}},
    {"preventa.aceptar", accept},
    {"preventa.cancelar", cancel},
    {"preventa.nuevo_cliente", open_new_customer},
    {"preventa.elegir_cliente", choose_customer},
    {"preventa.continuar_cliente", continue_with_new_customer},
    {"preventa.cambiar_cliente", [](EventContext& context) { go_to_step(context, "cliente"); }},
    {"preventa.menos", [](EventContext& context) { step_quantity(context, -1); }},
    {"preventa.mas", [](EventContext& context) { step_quantity(context, 1); }},
    {"preventa.escribir_producto", write_a_product},
    {"preventa.continuar_productos", continue_to_confirmation},
    {"preventa.modificar_productos",
     [](EventContext& context) { go_to_step(context, "productos"); }},
    {"preventa.guardar", save},
};

}  // namespace

void handle_order_event(std::string_view event, EventContext& context) {
  const auto* found = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                   [&](const Handler& handler) { return handler.event == event; });
  if (found == std::end(kHandlers)) return;
  // Copied before take_form overwrites it, since the comparison below needs the old text: a
  // changed search starts its list of rows again, while an unchanged one keeps the rows already
  // opened.
  const std::string searched = text_value(values_of(context), value::busqueda_cliente);
  take_form(values_of(context), context.form);
  if (text_value(values_of(context), value::busqueda_cliente) != searched)
    reset_rows(context, kCustomerList);
  found->act(context);
}

}  // namespace quelvo::screens::orders
