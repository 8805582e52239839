/*
 * Lists the customers with their debt and narrows them to a search. A drawing walks all customers
 * once, in the order customers_by_name gives, and builds rows for the first matches, while the
 * counts choose the message for an empty list and feed the control for more rows. The search lives
 * in the window, and the handler changes it for the next drawing.
 */
#include "screens/customers/customer_list_screen.h"

#include "domain/comparison.h"
#include "domain/cuit.h"
#include "domain/deliveries/delivery_labels.h"
#include "domain/map_link.h"
#include "domain/money.h"
#include "domain/money/customer_debt.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/office_parts.h"
#include "screens/common/shown_rows.h"
#include "screens/customers/customer_search.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kRazonSocial{"razon_social"};

std::string small_line(const store::Row& cliente, std::int64_t debt) {
  std::string line;
  const std::string_view razon = cliente[kRazonSocial].str();
  // A business name equal to the customer's name is left out, as the row already shows that name
  // above.
  if (!razon.empty() && razon != cliente[key::nombre].str()) line += std::string(razon) + " · ";
  line += domain::payment_mode_label(cliente[key::modalidad].str());
  if (const std::string cuit = domain::cuit_display(cliente[key::cuit].str()); !cuit.empty())
    line += " · " + cuit;
  // The amount is shown without a sign and the words tell whose it is: a debt of -5000 cents is
  // formatted as 5000 after "A favor". Zero adds nothing.
  if (debt > 0) line += " · Debe " + domain::format_money(debt);
  if (debt < 0) line += " · A favor " + domain::format_money(-debt);
  return line;
}

Html customer_row(const store::Row& cliente, std::int64_t debt) {
  return element("li", {},
                 {route_block(customer_route(domain::record_id(cliente)), "fila-boton",
                              {element("span", {{"class", "fila-texto"}},
                                       {element("span", {}, {text(cliente[key::nombre].str())}),
                                        element("small", {}, {text(small_line(cliente, debt))})}),
                               customer_state_pill(domain::customer_state(cliente, debt))})});
}

}  // namespace

// Encoding keeps an id with a slash or a question mark within one segment of the path.
std::string customer_route(std::string_view cliente_id) {
  return "/clientes/" + domain::percent_encode(cliente_id);
}

Html CustomerListScreen::render(shell::ScreenContext& context) {
  const std::string search = context.window.value("buscar");
  const std::string wanted = domain::comparison_form(search);
  const std::size_t shown = shown_rows(context, "clientes");
  std::size_t found = 0, total = 0;
  std::vector<Html> rows;
  context.store.customers_by_name().for_each([&](const store::Row& cliente) {
    // Counted before the search, so an empty customer table and a search without matches get
    // different messages below.
    ++total;
    if (!list_search_matches(cliente, wanted)) return;
    // Counts each match but builds rows only below the limit, so debts are looked up just for the
    // customers drawn. With 35 matches and 20 to show, 20 rows are built and more_rows is given 20
    // and 35.
    if (found++ < shown)
      rows.push_back(customer_row(cliente, context.store.debts().debt(domain::record_id(cliente))));
  });
  Html list = total == 0 ? note("Aún no hay clientes. Se registran al cargar una entrega.", "vacio")
              : found == 0 ? note("No hay clientes con ese nombre.", "vacio")
                           : element("ul", {{"class", "lista"}}, std::move(rows));
  return shell::page_frame(
      context, {.title = "Clientes", .back_event = "clientes.volver"},
      join({shell::notice_banner(context),
            field("Buscar por nombre", "buscar",
                  {.value = search, .placeholder = "Nombre", .live_event = "clientes.buscar"}),
            std::move(list), more_rows("clientes", shown, found)}));
}

void CustomerListScreen::handle(std::string_view event, shell::EventContext& context) {
  if (handle_more_rows(event, context)) return;
  if (event == "clientes.volver") context.go_to = "/";
  if (event == "clientes.buscar") {
    context.window.values["buscar"] = context.field("buscar");
    // Rows opened for the former search don't carry over to the new one.
    reset_rows(context, "clientes");
  }
}

}  // namespace quelvo::screens
