#include "screens/deliveries/orders_screen.h"

#include <algorithm>
#include <tuple>

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/shown_rows.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/frame/page_frame.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kUpdatedAt{"updated_at"};
constexpr std::string_view kList = "pedidos";

// Newest day first; within a day, the latest change first.
bool newer(const store::Row& a, const store::Row& b) {
  return std::tuple(a[key::fecha].str(), a[kUpdatedAt].str()) >
         std::tuple(b[key::fecha].str(), b[kUpdatedAt].str());
}

Html order_row(shell::ScreenContext& context, const store::Row& entrega) {
  // The id travels in the query, so one with "&" or "#" in it still names its own delivery.
  const std::string route =
      "/trazabilidad?entrega=" + domain::percent_encode(domain::record_id(entrega));
  const std::string line = domain::display_date(entrega[key::fecha].str()) + " · " +
                           std::string(entrega[key::descripcion].str());
  // The id keeps the row itself when a new delivery comes in above it.
  return element("button",
                 {{"type", "button"},
                  {"id", "pedido-" + std::string(domain::record_id(entrega))},
                  {"class", "fila-pedido"},
                  {"data-ruta", route}},
                 {element("span", {{"class", "fila-pedido-texto"}},
                          {element("strong", {}, {text(customer_name(context.store, entrega))}),
                           element("small", {}, {text(line)})}),
                  neutral_pill(domain::format_money(domain::cents_of(entrega[key::monto_total])))});
}

// The newest `count`, walked down the index by day. Every row of the earliest day taken comes
// along, so the order by latest change within that day is settled in full.
std::vector<store::Row> newest_deliveries(const store::TableHandle& entregas, std::size_t count) {
  std::vector<store::Row> found;
  std::string last_day;
  entregas.for_each_descending(key::fecha, [&](const store::Row& entrega) {
    const std::string_view day = entrega[key::fecha].str();
    if (found.size() >= count && day != last_day) return false;
    last_day = day;
    found.push_back(entrega);
    return true;
  });
  std::stable_sort(found.begin(), found.end(), newer);
  if (found.size() > count) found.resize(count);
  return found;
}

}  // namespace

Html OrdersScreen::render(shell::ScreenContext& context) {
  const store::TableHandle entregas = context.store.tables()["entregas"];
  const std::size_t shown = shown_rows(context, kList);
  std::vector<Html> rows;
  for (const store::Row& entrega : newest_deliveries(entregas, shown))
    rows.push_back(order_row(context, entrega));
  return shell::page_frame(context,
                           {.title = "Pedidos",
                            .detail = "Lo pedido por los clientes",
                            .action_text = "Nueva entrega",
                            .action_event = "pedidos.nueva"},
                           list_or_note(rows, "Todavía no hay pedidos.") +
                               more_rows(kList, rows.size(), entregas.count()));
}

void OrdersScreen::handle(std::string_view event, shell::EventContext& context) {
  if (handle_more_rows(event, context)) return;
  if (event == "pedidos.nueva") context.go_to = "/entrega/nueva";
}

}  // namespace quelvo::screens
