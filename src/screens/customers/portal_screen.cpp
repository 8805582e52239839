/*
 * Draws the customer portal as cards filtered by name, each with the debt, contact details and
 * latest deliveries. The search text lives in the window's values under "buscar": `handle` stores
 * what was typed, and the next `render` reads it back, filters the customers and builds the cards.
 * How many cards appear is kept under the list name "portal", which drawing, growing and resetting
 * the list must share.
 */
#include "screens/customers/portal_screen.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/days.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "screens/common/office_parts.h"
#include "screens/common/shown_rows.h"
#include "screens/customers/customer_list_screen.h"
#include "screens/customers/customer_records.h"
#include "screens/customers/customer_search.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

constexpr std::size_t kLatestDeliveries = 3;
const store::FieldKey kTelefono{"telefono"}, kDomicilio{"domicilio"};

// A missing phone is spelled out, while a missing address is left off: with neither, the line is
// just "Sin teléfono".
std::string contact_line(const store::Row& cliente) {
  const std::string_view telefono = cliente[kTelefono].str();
  std::string line = telefono.empty() ? "Sin teléfono" : std::string(telefono);
  if (const std::string_view domicilio = cliente[kDomicilio].str(); !domicilio.empty())
    line += " · " + std::string(domicilio);
  return line;
}

// The debt is floored at 0, so a customer whose balance is in their favour shows as owing nothing.
Html customer_card(shell::ScreenContext& context, const store::Row& cliente) {
  const std::string_view id = domain::record_id(cliente);
  std::vector<Html> parts = {
      route_block(customer_route(id), "fila-boton",
                  {element("span", {}, {text(cliente[key::nombre].str())}),
                   money(std::max<std::int64_t>(context.store.debts().debt(id), 0))}),
      note(contact_line(cliente), "linea")};
  const std::vector<store::Row> entregas = customer_records(context.store.tables()["entregas"], id);
  // Relies on `customer_records` returning the newest first: the first three rows are the latest
  // deliveries, and fewer are shown when there are fewer.
  for (std::size_t i = 0; i < entregas.size() && i < kLatestDeliveries; ++i)
    parts.push_back(note(domain::display_date(entregas[i][key::fecha].str()) + " · " +
                             std::string(entregas[i][key::descripcion].str()) + " · " +
                             domain::format_money(domain::cents_of(entregas[i][key::monto_total])),
                         "linea"));
  return element("article", {{"class", "tarjeta"}}, std::move(parts));
}

}  // namespace

Html PortalScreen::render(shell::ScreenContext& context) {
  const std::string search = context.window.value("buscar");
  // Only this copy is trimmed and lowered; `search` goes back into the input as typed, so " Ana"
  // stays on screen while "ana" is matched.
  const std::string wanted = domain::lower_case(domain::trim(search));
  const std::size_t shown = shown_rows(context, "portal");
  std::size_t found = 0;
  std::vector<Html> cards;
  context.store.customers_by_name().for_each([&](const store::Row& cliente) {
    if (!portal_search_matches(cliente, wanted)) return;
    // `found` counts matches past the limit too, because `more_rows` needs the full number. With
    // 35 matches and 20 shown, 20 cards are built and the other 15 cost no delivery lookup.
    if (found++ < shown) cards.push_back(customer_card(context, cliente));
  });
  return shell::page_frame(
      context,
      {.title = "Portal de clientes", .detail = "Consulta de saldo, domicilio y últimas entregas"},
      join({shell::notice_banner(context),
            field("Buscar cliente", "buscar",
                  {.value = search, .placeholder = "Nombre", .live_event = "portal.buscar"}),
            cards.empty() ? note("No hay clientes con ese nombre.", "vacio")
                          : element("div", {{"class", "tarjetas"}}, std::move(cards)),
            more_rows("portal", shown, found)}));
}

void PortalScreen::handle(std::string_view event, shell::EventContext& context) {
  if (handle_more_rows(event, context)) return;
  if (event == "portal.buscar") {
    context.window.values["buscar"] = context.field("buscar");
    // A new search is a new list, so the row count reached under the previous one is reset.
    reset_rows(context, "portal");
  }
}

}  // namespace quelvo::screens
