/*
 * Draws the path of one delivery: a searchable picker and, once a delivery is found, a card with
 * its payment, order, account splits and the customer's collections. The window's values carry the
 * state between events: `entrega` holds the chosen id and `buscar` the search text. Events change
 * only the window, and the next render looks the rows up again from those values. Both entry
 * points run the opening step first, so a delivery named in the address is in place before the
 * choice is read.
 */
#include "screens/traceability/traceability_screen.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/money.h"
#include "domain/orders/order_states.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "screens/common/office_parts.h"
#include "screens/common/shown_rows.h"
#include "screens/common/typed_values.h"
#include "screens/customers/customer_records.h"
#include "screens/deliveries/delivery_rows.h"
#include "screens/traceability/delivery_picker.h"
#include "shell/actions/action_steps.h"
#include "shell/frame/page_frame.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

const store::FieldKey kMotivo{"motivo"}, kVendedorNombre{"vendedor_nombre"},
    kAceptadoPor{"aceptado_por"};

// Takes the delivery from the address on the first opening only. Without the early return, each
// render would put the address's id back over the one picked with `traza.elegir`.
void open_once(ScreenContext& context) {
  if (!first_opening(context.window)) return;
  auto& values = context.window.values;
  values["entrega"] = context.route.query_value("entrega");
}

// Null when nothing is chosen, without asking the table. The pointer belongs to the table, so
// render copies the row before going on.
const store::Row* chosen_delivery(ScreenContext& context) {
  const std::string id = context.window.value("entrega");
  return id.empty() ? nullptr : context.store.tables()["entregas"].get(id);
}

// An empty or unlisted result also reads "Completa"; a new kind of result needs its own line here.
std::string_view result_label(std::string_view resultado) {
  if (resultado == "parcial") return "Parcial";
  if (resultado == "devolucion") return "Devolución";
  if (resultado == "no_realizada") return "No se realizó";
  return "Completa";
}

// A state without a label of its own is shown as stored, so the row on the card is not left blank.
std::string payment_label(std::string_view estado) {
  const std::string_view label = domain::payment_state_label(estado);
  return std::string(label.empty() ? estado : label);
}

// The choices are copies of rows, so the chosen one is recognised by its record id and not by its
// address. It is also named above the search, which keeps it visible when the search leaves it out
// of the list.
Html picker(ScreenContext& context, const store::Row* chosen) {
  const std::string search = context.window.value("buscar");
  // The name "entregas" ties three places together: this count, the `more_rows` control below and
  // the reset in handle. They must use the same name for a new search to go back to the first
  // rows.
  const std::size_t shown = shown_rows(context, "entregas");
  const DeliveryChoices choices = delivery_choices(context.store, search, shown);
  std::vector<Html> buttons;
  for (const store::Row& entrega : choices.entregas) {
    const std::string label = delivery_choice_label(context.store, entrega);
    buttons.push_back(choice_button(
        {.label = label,
         .event = "traza.elegir",
         .value = domain::record_id(entrega),
         .chosen = chosen && domain::record_id(*chosen) == domain::record_id(entrega)}));
  }
  return element(
      "section", {{"class", "selector"}},
      {element("h2", {}, {text("Entrega")}),
       chosen ? note("Elegida: " + delivery_choice_label(context.store, *chosen), "linea")
              : note("Seleccione una entrega", "linea"),
       field("Buscar por cliente", "buscar",
             {.value = search, .placeholder = "Nombre", .live_event = "traza.buscar"}),
       buttons.empty() ? note("No hay entregas de ese cliente.", "vacio")
                       : element("div", {{"class", "elecciones"}}, std::move(buttons)),
       more_rows("entregas", shown, choices.total)});
}

Html card_row(std::string_view label, std::string_view value) {
  return element("p", {}, {text(std::string(label) + " "), element("strong", {}, {text(value)})});
}

// Each name brings its own separator, so a missing one leaves no loose dot: with seller "Ana" and
// nobody in `aceptado_por`, the line is the state label followed by " · Ana".
std::string order_line(const store::Row& preventa) {
  std::string line(domain::order_state_label(domain::order_state(preventa)));
  if (const std::string_view vendedor = preventa[kVendedorNombre].str(); !vendedor.empty())
    line += " · " + std::string(vendedor);
  if (const std::string_view acepto = preventa[kAceptadoPor].str(); !acepto.empty())
    line += " · aceptó " + std::string(acepto);
  return line;
}

// Finds the splits through `origen_id`, which holds the id of the delivery they came from, and
// shows an explanatory text when there are none.
Html split_lines(ScreenContext& context, const store::Row& entrega) {
  std::vector<store::Row> splits;
  context.store.tables()["repartos"].for_each_with_text(
      key::origen_id, domain::record_id(entrega),
      [&](const store::Row& reparto) { splits.push_back(reparto); });
  // Ordered by account number; the stable sort keeps splits of the same account in the order the
  // table gave them.
  std::stable_sort(splits.begin(), splits.end(), [](const store::Row& a, const store::Row& b) {
    return domain::account_number(a[key::cuenta]) < domain::account_number(b[key::cuenta]);
  });
  const boost::json::object settings = shell::settings_row(context.store);
  std::vector<Html> lines;
  for (const store::Row& reparto : splits)
    lines.push_back(
        element("li", {},
                {text(domain::account_name(settings, domain::account_number(reparto[key::cuenta])) +
                      " · " + domain::format_money(domain::cents_of(reparto[key::monto])))}));
  return titled_list("Reparto en las cuentas", std::move(lines),
                     "Esta entrega no repartió dinero en las cuentas.");
}

// Collections are found by customer and not by delivery, so the list can include money that has
// nothing to do with the delivery on the card.
Html customer_collections(ScreenContext& context, const store::Row& entrega) {
  const std::vector<store::Row> cobros =
      customer_records(context.store.tables()["cobros"], entrega[key::cliente_id].str());
  const std::size_t shown = shown_rows(context, "cobros");
  std::vector<Html> lines;
  // Stops at whichever ends first: with 3 collections and 10 allowed it writes 3 lines, with 25 it
  // writes 10. `more_rows` receives the full size to know what remains.
  for (std::size_t i = 0; i < cobros.size() && i < shown; ++i) {
    std::string line = domain::display_date(cobros[i][key::fecha].str()) + " · " +
                       domain::format_money(domain::cents_of(cobros[i][key::monto]));
    if (const std::string_view detalle = cobros[i][key::detalle].str(); !detalle.empty())
      line += " · " + std::string(detalle);
    lines.push_back(element("li", {}, {text(line)}));
  }
  return titled_list("Cobros de este cliente", std::move(lines),
                     "Este cliente no tiene cobros cargados.") +
         more_rows("cobros", shown, cobros.size());
}

Html delivery_card(ScreenContext& context, const store::Row& entrega) {
  std::vector<Html> rows = {
      card_row("Cliente", customer_name(context.store, entrega)),
      card_row("Fecha", domain::display_date(entrega[key::fecha].str())),
      card_row("Detalle", entrega[key::descripcion].str()),
      card_row("Total", domain::format_money(domain::cents_of(entrega[key::monto_total]))),
      card_row("Estado del pago", payment_label(entrega[key::estado].str())),
      card_row("Resultado", result_label(entrega[key::resultado].str()))};
  if (const std::string_view motivo = entrega[kMotivo].str(); !motivo.empty())
    rows.push_back(card_row("Motivo", motivo));
  rows.push_back(card_row("Cobrado en la entrega",
                          domain::format_money(domain::cents_of(entrega[key::monto_cobrado]))));
  // The order is optional: an empty id skips the lookup, and an id that finds no row leaves the
  // "Pedido" line out.
  const std::string_view preventa_id = entrega[key::preventa_id].str();
  if (const store::Row* preventa =
          preventa_id.empty() ? nullptr : context.store.tables()["preventas"].get(preventa_id))
    rows.push_back(card_row("Pedido", order_line(*preventa)));
  rows.push_back(split_lines(context, entrega));
  rows.push_back(customer_collections(context, entrega));
  return element("article", {{"class", "tarjeta"}}, std::move(rows));
}

}  // namespace

Html TraceabilityScreen::render(ScreenContext& context) {
  open_once(context);
  const store::Row* found = chosen_delivery(context);
  // The row is copied out of the table, so the picker and the card read the same values without
  // relying on the table's pointer while other lookups run.
  const std::optional<store::Row> chosen = found ? std::optional<store::Row>(*found) : std::nullopt;
  return shell::page_frame(
      context,
      {.title = "Trazabilidad",
       .detail = "El recorrido de una entrega, para revisarlo desde administración"},
      join({shell::notice_banner(context),
            note("Muestra qué se cargó, cómo quedó el pago y en qué cuenta entró el dinero. Sirve "
                 "para revisar un movimiento sin cambiar el registro del día."),
            picker(context, chosen ? &*chosen : nullptr),
            chosen ? delivery_card(context, *chosen) : Html()}));
}

// Requests for more rows are dealt with first and end there. The other events only store a value
// for the next render; choosing a delivery leaves the search as it was.
void TraceabilityScreen::handle(std::string_view event, EventContext& context) {
  open_once(context);
  if (handle_more_rows(event, context)) return;
  if (event == "traza.buscar") {
    context.window.values["buscar"] = context.field("buscar");
    // A new search has a different set of matches, so the count grown for the previous one is
    // dropped.
    reset_rows(context, "entregas");
  }
  if (event == "traza.elegir") context.window.values["entrega"] = context.field("_valor");
}

}  // namespace quelvo::screens
