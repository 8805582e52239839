#include "screens/deliveries/orders_screen.h"

#include <algorithm>
#include <tuple>

#include "domain/days.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/deliveries/delivery_rows.h"
#include "shell/frame/page_frame.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kUpdatedAt{"updated_at"};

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
  return element("button", {{"type", "button"}, {"class", "fila-pedido"}, {"data-ruta", route}},
                 {element("span", {{"class", "fila-pedido-texto"}},
                          {element("strong", {}, {text(customer_name(context.store, entrega))}),
                           element("small", {}, {text(line)})}),
                  neutral_pill(domain::format_money(domain::cents_of(entrega[key::monto_total])))});
}

}  // namespace

Html OrdersScreen::render(shell::ScreenContext& context) {
  std::vector<store::Row> deliveries = context.store.tables()["entregas"].to_array();
  std::stable_sort(deliveries.begin(), deliveries.end(), newer);
  std::vector<Html> rows;
  for (const store::Row& entrega : deliveries) rows.push_back(order_row(context, entrega));
  return shell::page_frame(context,
                           {.title = "Pedidos",
                            .detail = "Lo pedido por los clientes",
                            .action_text = "Nueva entrega",
                            .action_event = "pedidos.nueva"},
                           list_or_note(rows, "Todavía no hay pedidos."));
}

void OrdersScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "pedidos.nueva") context.go_to = "/entrega/nueva";
}

}  // namespace quelvo::screens
