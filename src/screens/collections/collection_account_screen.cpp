/*
 * Lists the customers who owe money, each with the amount owed, the payment term and the
 * deliveries still open. Rendering takes the debts from the store, orders the debtors, cuts them
 * to the number of rows currently shown and lets debt_detail work out the open deliveries of each
 * card. That detail is computed only for the listed debtors, while the total covers them all.
 */
#include "screens/collections/collection_account_screen.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/money/debt_detail.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/collections/collection_lists.h"
#include "screens/common/shown_rows.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
using shell::ScreenContext;

namespace {

constexpr std::string_view kList = "deudores";

// The term is shown as stored, even one too long to give due days.
Html term_line(const store::Row& cliente) {
  if (cliente[domain::key::modalidad].str() != "cuenta_corriente") return {};
  std::optional<std::int64_t> days = cliente[domain::key::plazo_dias].integer();
  // The test is for presence, not for a value above zero, so a stored 0 reads "Plazo 0 días".
  std::string line = days ? "Plazo " + std::to_string(*days) + " días"
                          : "Sin plazo cargado. El vencimiento no se calcula.";
  return element("p", {{"class", "plazo"}}, {text(line)});
}

std::string open_delivery_line(const domain::OpenDelivery& open) {
  std::string line = domain::display_date(open.fecha) + " · " + open.descripcion + " · Saldo " +
                     domain::format_money(open.saldo);
  // The due day is left out when vencimiento is empty, and the delay when it is 0 or less.
  if (!open.vencimiento.empty()) line += " · Vence " + domain::display_date(open.vencimiento);
  if (open.atraso > 0) line += " · " + std::to_string(open.atraso) + " días de atraso";
  return line;
}

Html debtor_card(const Debtor& debtor, const CustomerRows& rows, std::string_view today) {
  const store::Row& cliente = debtor.cliente;
  std::vector<Html> lines;
  for (const domain::OpenDelivery& open :
       domain::debt_detail(cliente, rows.entregas, rows.cobros, today))
    lines.push_back(element("li", {}, {text(open_delivery_line(open))}));
  // Encoded so that an id with a slash or a space stays one segment of the path.
  std::string route = "/clientes/" + domain::percent_encode(domain::record_id(cliente));
  return element(
      "article", {{"class", "tarjeta"}},
      {element("button", {{"type", "button"}, {"class", "fila-boton"}, {"data-ruta", route}},
               {element("span", {}, {text(cliente[domain::key::nombre].str())}),
                element("strong", {}, {text(domain::format_money(debtor.debt))})}),
       term_line(cliente), element("ul", {{"class", "abiertas"}}, std::move(lines))});
}

}  // namespace

Html CollectionAccountScreen::render(ScreenContext& context) {
  const store::TableHandle entregas = context.store.tables()["entregas"];
  const store::TableHandle cobros = context.store.tables()["cobros"];
  const std::vector<Debtor> owing =
      debtors(context.store.tables()["clientes"], context.store.debts().debts());
  // Summed before the cut, so the total does not grow as more rows are shown: debts of 500 and 300
  // cents with one card shown still total 800.
  std::int64_t total = 0;
  for (const Debtor& debtor : owing) total += debtor.debt;
  // A view into owing, which must stay alive and unchanged while listed is used; the min keeps it
  // from reaching past the end.
  const std::span<const Debtor> listed(owing.data(),
                                       std::min(owing.size(), shown_rows(context, kList)));
  RowsByCustomer rows = rows_by_customer(entregas, cobros, listed);
  // Taken once, so every card counts its delay against the same day.
  const std::string today = domain::today(context.store.now());
  std::vector<Html> cards;
  for (const Debtor& debtor : listed)
    cards.push_back(
        debtor_card(debtor, rows[std::string(domain::record_id(debtor.cliente))], today));
  if (cards.empty())
    cards.push_back(
        element("p", {{"class", "vacio"}}, {text("No hay clientes con saldo pendiente.")}));
  return shell::page_frame(
      context,
      {.title = "Cuenta de cobro",
       .detail = "Lo que los clientes todavía deben",
       .action_text = "Registrar cobro",
       .action_event = "cuenta_cobro.registrar"},
      element("p", {{"class", "total"}}, {text("Total a cobrar " + domain::format_money(total))}) +
          join(std::move(cards)) + more_rows(kList, listed.size(), owing.size()));
}

void CollectionAccountScreen::handle(std::string_view event, shell::EventContext& context) {
  // The paging event is tried first, and a true answer ends the handling; what remains is the
  // page's action button, which leads to /cobros.
  if (handle_more_rows(event, context)) return;
  if (event == "cuenta_cobro.registrar") context.go_to = "/cobros";
}

}  // namespace quelvo::screens
