/*
 * Collects the open orders and draws them, as cards with buttons or as rows that link to the
 * delivery. open_orders splits the orders by state and sorts both groups; the two drawing
 * functions then take one group each and keep the order they are given. Customer names are not
 * part of that result: they are looked up in `clientes` while each order is drawn.
 */
#include "screens/orders/order_lists.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/orders/order_states.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "ui/controls.h"

namespace quelvo::screens::orders {

using namespace ui;

namespace {

const store::FieldKey kVendedorNombre{"vendedor_nombre"};
const store::FieldKey kComprobante{"comprobante"};
const store::FieldKey kObservaciones{"observaciones"};

void latest_day_first(std::vector<store::Row>& orders) {
  std::stable_sort(orders.begin(), orders.end(), [](const store::Row& a, const store::Row& b) {
    // The days are compared as text, which matches calendar order only while they are written year
    // first with fixed widths: "2024-05-10" sorts above "2024-05-09", but "10/05/2024" would sort
    // by its day number.
    return a[domain::key::fecha].str() > b[domain::key::fecha].str();
  });
}

std::string customer_name(shell::ScreenContext& context, const store::Row& preventa) {
  const store::Row* cliente =
      context.store.tables()["clientes"].get(preventa[domain::key::cliente_id].str());
  // "Cliente" covers two cases: the order's customer is not in the table, or is there with an
  // empty name.
  const std::string_view nombre = cliente ? (*cliente)[domain::key::nombre].str() : "";
  return nombre.empty() ? "Cliente" : std::string(nombre);
}

std::string money_of(const store::Row& preventa) {
  return domain::format_money(domain::cents_of(preventa[domain::key::total]));
}

// Joins day, seller and description with " · ", putting "Vendedor" where no seller name is stored.
// The voucher part is added only when the order names one, so a line may end in " · Pide remito".
std::string sent_line(const store::Row& preventa) {
  const std::string_view vendedor = preventa[kVendedorNombre].str();
  std::string line = domain::display_date(preventa[domain::key::fecha].str()) + " · " +
                     std::string(vendedor.empty() ? "Vendedor" : vendedor) + " · " +
                     std::string(preventa[domain::key::descripcion].str());
  if (const std::string_view voucher = preventa[kComprobante].str(); !voucher.empty())
    line += " · Pide " + std::string(voucher);
  return line;
}

// One press per card: a double click, or "Cancelar" right after "Aceptar pedido", would only bring
// back the refusal of an order already changed.
const Attr kOnce = {"hx-sync", "closest article:drop"};

Html card_to_accept(shell::ScreenContext& context, const store::Row& preventa) {
  const std::string id(domain::record_id(preventa));
  // Without remarks an empty Html takes the place of the paragraph, so the card shows no blank
  // note.
  const std::string_view observaciones = preventa[kObservaciones].str();
  return element(
      "article", {{"class", "tarjeta pedido"}},
      {element("h3", {}, {text(customer_name(context, preventa))}),
       element("p", {}, {text(sent_line(preventa))}),
       element("p", {{"class", "importe"}}, {text(money_of(preventa))}),
       observaciones.empty() ? Html() : element("p", {{"class", "nota"}}, {text(observaciones)}),
       element("div", {{"class", "acciones"}},
               {event_button("Aceptar pedido", "preventa.aceptar", id, "boton principal", {kOnce}),
                event_button("Cancelar", "preventa.cancelar", id, "boton secundario", {kOnce})})});
}

Html accepted_row(shell::ScreenContext& context, const store::Row& preventa) {
  // The id is percent-encoded because it goes into a query string, where a "&" or "#" inside it
  // would cut the value short.
  const std::string route =
      "/entrega/nueva?preventa=" + domain::percent_encode(domain::record_id(preventa));
  // The label comes from order_state and not from the raw field, so an order stored without a
  // state is labelled like the other accepted ones.
  const std::string detail = domain::display_date(preventa[domain::key::fecha].str()) + " · " +
                             std::string(domain::order_state_label(domain::order_state(preventa))) +
                             " · " + std::string(preventa[domain::key::descripcion].str());
  return element("li", {},
                 {element("a", {{"href", route}, {"data-ruta", route}, {"class", "fila"}},
                          {element("span", {{"class", "fila-texto"}},
                                   {element("strong", {}, {text(customer_name(context, preventa))}),
                                    element("small", {}, {text(detail)})}),
                           element("span", {{"class", "importe"}}, {text(money_of(preventa))})})});
}

}  // namespace

OpenOrders open_orders(shell::ScreenContext& context) {
  OpenOrders open;
  // An order stored without a state counts as accepted.
  context.store.tables()["preventas"].for_each_reading(
      domain::key::estado, {"enviada", "pendiente", ""}, [&](const store::Row& preventa) {
        // The index is asked for the stored text, including the empty one, but the list is chosen
        // by what order_state answers. An order with an empty `estado` is found under "" and lands
        // in `accepted` because order_state reads it as "pendiente". Asking without "" would drop
        // such orders from the page.
        const std::string_view estado = domain::order_state(preventa);
        if (estado == "enviada") open.to_accept.push_back(preventa);
        if (estado == "pendiente") open.accepted.push_back(preventa);
      });
  // Sorted once the walk has filled both groups; orders of the same day stay in the order the walk
  // gave them.
  latest_day_first(open.to_accept);
  latest_day_first(open.accepted);
  return open;
}

Html orders_to_accept(shell::ScreenContext& context, const std::vector<store::Row>& orders) {
  // Returning before the section is built keeps the heading from standing over an empty list.
  if (orders.empty()) return {};
  std::vector<Html> cards;
  for (const store::Row& preventa : orders) cards.push_back(card_to_accept(context, preventa));
  return element("section", {{"class", "seccion"}},
                 {element("h2", {}, {text("Para aceptar")}),
                  element("div", {{"class", "tarjetas"}}, std::move(cards))});
}

Html accepted_orders(shell::ScreenContext& context, const std::vector<store::Row>& orders) {
  if (orders.empty()) return {};
  std::vector<Html> rows;
  // `context` is passed on because every row looks up its customer's name in the store.
  for (const store::Row& preventa : orders) rows.push_back(accepted_row(context, preventa));
  return element("section", {{"class", "seccion"}},
                 {element("h2", {}, {text("Aceptados, para armar")}),
                  element("ul", {{"class", "filas"}}, std::move(rows))});
}

}  // namespace quelvo::screens::orders
