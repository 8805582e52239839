/*
 * Puts the order page together and passes its events on. Each render reads the open orders and the
 * working values again, then places the form between the orders to accept and the accepted ones.
 * Events are offered first to the paging of long lists and then to handle_order_event.
 */
#include "screens/orders/order_taking_screen.h"

#include "screens/common/shown_rows.h"
#include "screens/orders/order_events.h"
#include "screens/orders/order_lists.h"
#include "screens/orders/order_steps.h"
#include "screens/orders/order_values.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using namespace orders;

namespace {

Html list_error(shell::ScreenContext& context) {
  // The error text is shared with the form, so it is shown here only when show_error marked it for
  // the lists.
  if (context.window.value(value::error_en_lista) != "1") return {};
  return error_banner(context.window.value(value::error));
}

Html order_form(shell::ScreenContext& context) {
  const OrderView view = order_view(context);
  const std::string current = step(view.values);
  // Any other step text, including the "cliente" that step answers when none is set, leads to the
  // customer step.
  Html form = current == "confirmar"   ? confirmation_step(view)
              : current == "productos" ? products_step(view)
                                       : customer_step(view);
  return element("section", {{"class", "seccion"}},
                 {element("h2", {}, {text("Tomar un pedido")}), std::move(form)});
}

}  // namespace

Html OrderTakingScreen::render(shell::ScreenContext& context) {
  const OpenOrders open = open_orders(context);
  return shell::page_frame(context,
                           {.title = "Preventas",
                            .detail = "La oficina acepta el pedido. No se vuelve a cargar.",
                            .back_event = "preventa.volver"},
                           element("div", {{"class", "preventas"}},
                                   {notice_banner(context), list_error(context),
                                    orders_to_accept(context, open.to_accept), order_form(context),
                                    accepted_orders(context, open.accepted)}));
}

void OrderTakingScreen::handle(std::string_view event, shell::EventContext& context) {
  // An event that the paging takes ends here and does not reach the order handlers.
  if (handle_more_rows(event, context)) return;
  handle_order_event(event, context);
}

}  // namespace quelvo::screens
