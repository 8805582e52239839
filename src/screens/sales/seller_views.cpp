/*
 * Draws three office lists from the store: the orders, the customers in debt and the sellers'
 * commissions. The first two draw only as many cards as shown_rows allows, yet still work out the
 * full count, which goes to more_rows along with the number shown. Their handlers offer each event
 * to the paging helper before looking at the back event. The commissions list is not paged and
 * runs from the first of the month to today.
 */
#include "screens/sales/seller_views.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/money.h"
#include "domain/orders/order_message.h"
#include "domain/orders/order_states.h"
#include "domain/record_keys.h"
#include "domain/reports/commission.h"
#include "domain/row_values.h"
#include "screens/common/office_parts.h"
#include "screens/common/shown_rows.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::EventContext;
using shell::ScreenContext;
namespace key = domain::key;

namespace {

const store::FieldKey kUpdatedAt{"updated_at"}, kTelefono{"telefono"};

// The result is compared as text, so it follows time only for values written year first. A bare
// date is the beginning of a timestamp of the same day and so counts as the older of the two. The
// view is borrowed: the row must outlive it.
std::string_view latest_change(const store::Row& preventa) {
  const std::string_view updated = preventa[kUpdatedAt].str();
  return updated.empty() ? preventa[key::fecha].str() : updated;
}

// The first `count` orders, latest change first, of all of them.
std::vector<store::Row> latest_orders(ScreenContext& context, std::size_t count,
                                      std::size_t& total) {
  std::vector<store::Row> all;
  context.store.tables()["preventas"].for_each([&](const store::Row& row) { all.push_back(row); });
  // Taken before the cut below, so the caller learns how many orders exist and not how many came
  // back.
  total = all.size();
  // Keeps the middle iterator of the sort inside the vector: with 7 orders and a count of 20,
  // `kept` is 7.
  const std::size_t kept = std::min(count, all.size());
  // Only the first `kept` places end up sorted. The rest are left in no particular order, which
  // does no harm because the resize drops them.
  std::partial_sort(
      all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
      [](const store::Row& a, const store::Row& b) { return latest_change(a) > latest_change(b); });
  all.resize(kept);
  return all;
}

Html order_card(ScreenContext& context, const store::Row& preventa) {
  const store::Row* cliente = customer_of(context.store, preventa);
  const std::string nombre(cliente ? (*cliente)[key::nombre].str() : "Cliente");
  const std::int64_t total = domain::cents_of(preventa[key::total]);
  // For an unknown customer the message gets an empty name, not the "Cliente" shown as the card's
  // title. The total is the same value in cents that the card shows, so the two cannot differ.
  const std::string message = domain::confirmation_message(
      cliente ? (*cliente)[key::nombre].str() : "", domain::message_lines(preventa[key::lineas]),
      total, preventa[key::fecha].str());
  return element("article", {{"class", "tarjeta"}},
                 {element("div", {{"class", "tarjeta-cabeza"}},
                          {element("h3", {}, {text(nombre)}),
                           neutral_pill(domain::order_state_label(domain::order_state(preventa)))}),
                  note(domain::display_date(preventa[key::fecha].str()) + " · " +
                           std::string(preventa[key::descripcion].str()),
                       "linea"),
                  element("p", {{"class", "importe"}}, {text(domain::format_money(total))}),
                  messaging_link("Confirmar por WhatsApp",
                                 cliente ? (*cliente)[kTelefono].str() : "", message)});
}

// `cliente` is never null here, since only customers that were found are stored, and debtor_card
// relies on that. It is a borrowed pointer, to be used within the same render.
struct OwingCustomer {
  const store::Row* cliente;
  std::int64_t debt;
};

Html debtor_card(const OwingCustomer& debtor) {
  const std::string_view telefono = (*debtor.cliente)[kTelefono].str();
  return element("article", {{"class", "tarjeta"}},
                 {element("div", {{"class", "tarjeta-cabeza"}},
                          {element("h3", {}, {text((*debtor.cliente)[key::nombre].str())}),
                           money(debtor.debt)}),
                  note(telefono.empty() ? "Sin teléfono" : telefono, "linea"),
                  messaging_link("Recordar por WhatsApp", telefono,
                                 "Hola. Le escribo para avisarle que queda un saldo de " +
                                     domain::format_money(debtor.debt) +
                                     ". Cuando pueda, coordinamos el pago.")});
}

Html seller_row(ScreenContext& context, const boost::json::object& vendedor, std::string_view from,
                std::string_view to) {
  // A missing field or one that is not text reads as empty. The type test has to come before
  // get_string, which requires a string value.
  auto text_of = [&](std::string_view name) {
    const boost::json::value* found = vendedor.if_contains(name);
    return found && found->is_string() ? std::string(found->get_string()) : std::string();
  };
  const std::string id = text_of("id"), nombre = text_of("nombre");
  // The count, the money collected and the commission come from one summary, so the three figures
  // in a row cover the same seller and the same days.
  const domain::CommissionSummary summary = domain::commission_summary(
      context.store.tables()["preventas"], context.store.tables()["entregas"], id, from, to,
      context.store.document("catalogo"), nombre);
  return list_line(nombre,
                   std::to_string(summary.pedidos) + " pedidos · cobrado " +
                       domain::format_money(summary.cobrado),
                   money(summary.comision));
}

}  // namespace

Html messaging_link(std::string_view caption, std::string_view telefono, std::string_view message) {
  const std::string link = domain::messaging_link(telefono, message);
  // Without a link the result is an empty Html, so the cards can place it among their children
  // without testing the phone first.
  if (link.empty()) return {};
  return element("a",
                 {{"href", link},
                  {"target", "_blank"},
                  {"rel", "noopener noreferrer"},
                  {"class", "boton secundario"}},
                 {text(caption)});
}

Html SellerOrdersScreen::render(ScreenContext& context) {
  const std::size_t shown = shown_rows(context, "pedidos");
  // latest_orders fills this in when the loop starts, so the cards have to be built before
  // more_rows reads it.
  std::size_t total = 0;
  std::vector<Html> cards;
  for (const store::Row& preventa : latest_orders(context, shown, total))
    cards.push_back(order_card(context, preventa));
  return shell::page_frame(
      context,
      {.title = "Mis pedidos", .detail = "Lo enviado a la oficina", .back_event = "venta.volver"},
      list_or_note(cards, "Todavía no hay pedidos.") + more_rows("pedidos", shown, total));
}

void SellerOrdersScreen::handle(std::string_view event, EventContext& context) {
  if (handle_more_rows(event, context)) return;
  if (event == "venta.volver") context.go_to = "/";
}

Html SellerDebtsScreen::render(ScreenContext& context) {
  std::vector<OwingCustomer> owing;
  std::int64_t total = 0;
  auto clientes = context.store.tables()["clientes"];
  for (const auto& [id, debt] : context.store.debts().debts()) {
    // Zero and negative balances are left out, so one customer's negative balance does not lower
    // what the others owe: 5000, -2000 and 1500 add up to 6500.
    if (debt <= 0) continue;
    // A debt whose customer is not found is left out of both the list and the total, so the total
    // always matches the cards of the full list.
    if (const store::Row* cliente = clientes.get(id)) {
      owing.push_back({cliente, debt});
      total += debt;
    }
  }
  // Stable, so customers with equal debts keep the order in which they were read.
  std::stable_sort(owing.begin(), owing.end(),
                   [](const OwingCustomer& a, const OwingCustomer& b) { return a.debt > b.debt; });
  const std::size_t shown = shown_rows(context, "deudas");
  std::vector<Html> cards;
  // Only the cards stop at `shown`. With 35 customers owing and 20 shown, 20 cards are drawn,
  // while the total covers all 35 and more_rows is given 35.
  for (std::size_t i = 0; i < owing.size() && i < shown; ++i)
    cards.push_back(debtor_card(owing[i]));
  Html summary = owing.empty() ? note("No hay deudas cargadas.", "vacio")
                               : element("article", {{"class", "tarjeta"}},
                                         {element("h2", {}, {text("Total pendiente")}),
                                          money(total, "p", "monto-grande")});
  return shell::page_frame(
      context, {.title = "Deudas", .detail = "Lo que falta cobrar", .back_event = "venta.volver"},
      join({note("La forma habitual es cobrar al entregar. La cuenta corriente queda solo cuando "
                 "la oficina la autorizó."),
            std::move(summary), element("div", {{"class", "lista-entregas"}}, std::move(cards)),
            more_rows("deudas", shown, owing.size())}));
}

void SellerDebtsScreen::handle(std::string_view event, EventContext& context) {
  if (handle_more_rows(event, context)) return;
  if (event == "venta.volver") context.go_to = "/";
}

Html SellerCommissionsScreen::render(ScreenContext& context) {
  // The clock is read once and the start of the month is derived from that day, so both ends of
  // the range agree: on the 17th it runs from the 1st to the 17th.
  const std::string today = domain::today(context.store.now());
  const std::string from = domain::first_of_month(today);
  // `vendedores` points inside this object, so it must stay alive until the loop is done.
  const boost::json::object catalogo = context.store.document_object("catalogo");
  const boost::json::value* vendedores = catalogo.if_contains("vendedores");
  std::vector<Html> rows;
  // A missing or malformed list leaves `rows` empty and leads to the note below; an element that
  // is not an object is skipped.
  if (vendedores && vendedores->is_array())
    for (const boost::json::value& vendedor : vendedores->get_array())
      if (vendedor.is_object())
        rows.push_back(seller_row(context, vendedor.get_object(), from, today));
  return shell::page_frame(
      context,
      {.title = "Comisiones",
       .detail = "La misma cuenta que ve cada vendedor en el celular",
       .back_event = "venta.volver"},
      note("Se calcula sobre lo cobrado. Una devolución o una entrega que no se hizo no suma.") +
          (rows.empty() ? note("Cargue los vendedores en la lista comercial.", "vacio")
                        : element("ul", {{"class", "lista"}}, std::move(rows))));
}

void SellerCommissionsScreen::handle(std::string_view event, EventContext& context) {
  if (event == "venta.volver") context.go_to = "/";
}

}  // namespace quelvo::screens
