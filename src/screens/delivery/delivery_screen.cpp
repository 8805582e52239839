/*
 * Shows and drives the delivery page. Both entry points first prepare the form held in the
 * window's values. Rendering then reads a form from those values, derives its figures and picks
 * the summary or the editable view. Handling merges the posted fields into the same values before
 * the event runs, so the event acts on what was just typed.
 */
#include "screens/delivery/delivery_screen.h"

#include "domain/record_keys.h"
#include "domain/text.h"
#include "screens/delivery/delivery_events.h"
#include "screens/delivery/delivery_figures.h"
#include "screens/delivery/delivery_form_view.h"
#include "screens/delivery/delivery_summary.h"
#include "shell/frame/page_frame.h"

namespace quelvo::screens {
namespace {

// A customer being created has no row yet, so the typed name is used. An id that finds no row
// gives an empty name.
std::string customer_name(shell::ScreenContext& context, const DeliveryForm& form) {
  if (form.creando) return std::string(domain::trim(form.nombre));
  const store::Row* cliente = context.store.tables()["clientes"].get(form.cliente_id);
  return cliente ? std::string((*cliente)[domain::key::nombre].str()) : std::string();
}

bool order_not_accepted(shell::ScreenContext& context) {
  const store::Row* order = routed_order(context);
  return order != nullptr && (*order)[domain::key::estado].str() == "enviada";
}

}  // namespace

ui::Html DeliveryScreen::render(shell::ScreenContext& context) {
  prepare_delivery_form(context);
  // Taken on each render, even at `confirmar`, where the summary does not use it.
  const bool focus_collected = take_collected_focus(context.window.values);
  const DeliveryForm form = read_form(context.window.values);
  const DeliveryFigures figures = figures_of(form);
  ui::Html content = form.paso == "confirmar"
                         ? delivery_summary(form, figures, customer_name(context, form))
                         : delivery_form_view(context, {form, figures, order_not_accepted(context),
                                                        focus_collected});
  return shell::page_frame(context, {.title = "Nueva entrega", .back_event = "entrega.volver"},
                           shell::notice_banner(context) + content);
}

void DeliveryScreen::handle(std::string_view event, shell::EventContext& context) {
  prepare_delivery_form(context);
  take_typed_fields(context.window.values, context.form);
  handle_delivery_event(event, context);
}

}  // namespace quelvo::screens
