/*
 * Carries the delivery form from its first step to the save, one event at a time.
 * handle_delivery_event looks the event up in a table, and its handler edits the window's working
 * values, which hold the whole state of the form between requests. The step in "paso" goes from
 * "datos" to "confirmar", by way of "falta" when part of the total was collected, and confirm
 * saves and clears the values. prepare_delivery_form has to run before the form is drawn, so that
 * the defaults and the routed order are in place.
 */
#include "screens/delivery/delivery_events.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "domain/days.h"
#include "domain/decimal.h"
#include "domain/deliveries/typed_amount.h"
#include "domain/fields.h"
#include "domain/money/delivery_check.h"
#include "domain/text.h"
#include "screens/delivery/delivery_arguments.h"
#include "screens/delivery/delivery_checks.h"
#include "screens/delivery/order_prefill.h"
#include "shell/actions/delivery_actions.h"

namespace quelvo::screens {
namespace {

using shell::EventContext;
using Values = boost::json::object;

constexpr std::string_view kSaved =
    "Entrega guardada. El importe cobrado se distribuyó en las cuentas.";

bool is_one_of(std::string_view value, const auto& allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Goes through the store's clock, so the form and the rest of the application agree on the date.
std::string today(const shell::ScreenContext& context) {
  return domain::today(context.store.now());
}

// The catalog product chosen in the selector, by its position in the price list.
std::optional<boost::json::object> chosen_product(EventContext& context) {
  const std::string position = context.field("producto");
  std::size_t index = 0;
  const char* last = position.data() + position.size();
  const auto [end, error] = std::from_chars(position.data(), last, index);
  // The whole text has to be a number: "3" gives index 3, while "3a" stops short of the end and is
  // refused. Empty text is the selector's "Sin producto de la lista" option.
  if (position.empty() || error != std::errc{} || end != last) return std::nullopt;
  const boost::json::object catalogo = context.store.document_object("catalogo");
  const auto* precios = catalogo.if_contains("precios");
  // The position comes from the page, so it is held against the length of the list before it is
  // used as an index.
  if (!precios || !precios->is_array() || index >= precios->get_array().size()) return std::nullopt;
  const boost::json::value& product = precios->get_array()[index];
  if (!product.is_object()) return std::nullopt;
  // Returned as a copy, because the catalog it is read from is local to this function.
  return product.get_object();
}

void choose_product(EventContext& context) {
  const std::optional<boost::json::object> product = chosen_product(context);
  // With no product chosen the description and the amount stay as they are, so going back to the
  // first option does not wipe typed text.
  if (!product) return;
  const auto precio = domain::number_field(*product, "precio");
  Values& values = context.window.values;
  values["descripcion"] = domain::text_field(*product, "nombre");
  // A price that is missing or cannot be made whole counts as 0. The result is stored as text,
  // like an amount typed by hand, and figures_of reads it the same way.
  values["monto"] = domain::amount_as_typed(precio ? domain::to_whole(*precio).value_or(0) : 0);
}

// From "falta" or "confirmar" this returns to the first step with the typed values kept; from the
// first step it leaves the screen.
void back(EventContext& context) {
  if (context.window.value("paso") == "datos")
    context.go_to = "/hoy";
  else
    go_to_step(context.window.values, "datos");
}

void new_customer(EventContext& context) {
  Values& values = context.window.values;
  const std::string busqueda = context.window.value("busqueda");
  // What was typed in the search becomes the new customer's name, so it need not be typed twice. A
  // blank search leaves an earlier name alone.
  if (const std::string_view typed = domain::trim(busqueda); !typed.empty())
    values["nombre"] = typed;
  values["creando"] = true;
}

// A payment state moves on only when the form passes its checks.
void choose_payment(EventContext& context, std::string_view estado) {
  Values& values = context.window.values;
  const DeliveryForm form = read_form(values);
  // On a refusal the step and the earlier payment state stay untouched and just the message
  // changes.
  if (const auto refusal = check_before_payment(form, figures_of(form)); !refusal.empty()) {
    values["error"] = refusal;
    return;
  }
  values["estado"] = estado;
  // Only a partial payment needs an amount asked for; the other states settle what was collected
  // by themselves. Moving also clears the message of an earlier refusal.
  go_to_step(values, estado == "falta_diferencia" ? "falta" : "confirmar");
}

void pay(EventContext& context) {
  const std::string estado = context.field("_valor");
  // The state arrives from the page, so a value outside the known list is ignored.
  if (is_one_of(estado, domain::kPaymentStates)) choose_payment(context, estado);
}

void save_without_payment(EventContext& context) {
  const DeliveryForm form = read_form(context.window.values);
  if (const auto refusal = check_reason_given(form); !refusal.empty()) {
    context.window.values["error"] = refusal;
    return;
  }
  // A delivery that was not made is kept as "no_abono", which collects 0. It still has to pass the
  // checks on date, customer, description and amount.
  choose_payment(context, "no_abono");
}

void review(EventContext& context) {
  Values& values = context.window.values;
  if (context.window.value("paso") != "falta") return;
  const auto refusal = check_collected(figures_of(read_form(values)));
  // A refusal goes through go_to_step too, with the step unchanged, because naming "falta" is what
  // puts the focus back on the amount collected.
  go_to_step(values, refusal.empty() ? "confirmar" : "falta", refusal);
}

// Acts only on the confirmation step: a second press that arrives after the save finds the
// working values gone and does nothing.
void confirm(EventContext& context) {
  Values& values = context.window.values;
  if (context.window.value("paso") != "confirmar") return;
  const DeliveryForm form = read_form(values);
  // The figures are worked out again from the kept texts, and the order's id is taken from the
  // route.
  const shell::ActionResult result = shell::guardar_entrega(
      context.store,
      delivery_arguments(form, figures_of(form), context.route.query_value("preventa")));
  // A refused save leaves the values and the step in place, so the person can read the message and
  // press again.
  if (!result.ok) {
    values["error"] = result.error;
    return;
  }
  // Clearing removes "paso", which stops a repeated press and lets the next opening start with
  // fresh defaults. The notice is kept outside these values and so outlives the clearing.
  values.clear();
  context.window.aviso = kSaved;
  context.go_to = "/hoy";
}

// Returns to the step that led to the confirmation: "falta" for a partial payment, "datos" for the
// rest.
void review_again(EventContext& context) {
  const bool partly_paid = context.window.value("estado") == "falta_diferencia";
  go_to_step(context.window.values, partly_paid ? "falta" : "datos");
}

void set_value(EventContext& context, std::string_view key) {
  context.window.values[key] = context.field("_valor");
}

using Handler = std::function<void(EventContext&)>;

const std::map<std::string_view, Handler>& handlers() {
  // Built on the first call and kept for the life of the program. The keys are views of string
  // literals, so they stay valid as long as the table does.
  static const std::map<std::string_view, Handler> table = {
      {"entrega.escribir", [](EventContext&) {}},
      {"entrega.volver", back},
      {"entrega.producto", choose_product},
      {"entrega.cliente", [](EventContext& c) { set_value(c, "cliente_id"); }},
      {"entrega.cambiar_cliente", [](EventContext& c) { c.window.values["cliente_id"] = ""; }},
      {"entrega.nuevo_cliente", new_customer},
      {"entrega.existente", [](EventContext& c) { c.window.values["creando"] = false; }},
      {"entrega.modalidad",
       [](EventContext& c) {
         // A value outside the two modes changes nothing, so the earlier choice stands.
         if (is_one_of(c.field("_valor"),
                       std::array<std::string_view, 2>{"contrarreembolso", "cuenta_corriente"}))
           set_value(c, "modalidad");
       }},
      {"entrega.resultado",
       [](EventContext& c) {
         if (is_one_of(c.field("_valor"), domain::kDeliveryResults)) set_value(c, "resultado");
       }},
      {"entrega.pago", pay},
      {"entrega.sin_cobro", save_without_payment},
      {"entrega.revisar", review},
      {"entrega.confirmar", confirm},
      {"entrega.revisar_otra_vez", review_again},
  };
  return table;
}

}  // namespace

const store::Row* routed_order(shell::ScreenContext& context) {
  const std::string id = context.route.query_value("preventa");
  return id.empty() ? nullptr : context.store.tables()["preventas"].get(id);
}

void prepare_delivery_form(shell::ScreenContext& context) {
  // Opening the screen for another order (or for none) starts a new form.
  const std::string preventa = context.route.query_value("preventa");
  // The id of the order is kept beside the form to notice a change of route. Clearing drops "paso"
  // as well, without which start_form_once would skip the defaults. The id is written back
  // afterwards, or the next view would clear the form again.
  if (context.window.value("_preventa") != preventa) context.window.values.clear();
  context.window.values["_preventa"] = preventa;
  start_form_once(context.window.values, today(context));
  if (const store::Row* order = routed_order(context))
    prefill_from_order_once(context.window.values, *order, today(context));
}

void handle_delivery_event(std::string_view event, EventContext& context) {
  const auto found = handlers().find(event);
  // An event without an entry in the table is ignored.
  if (found != handlers().end()) found->second(context);
}

}  // namespace quelvo::screens
