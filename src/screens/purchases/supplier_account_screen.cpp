/*
 * Lists the purchases still unpaid with their total, and pays one at each accepted press. render
 * takes the rows and the total from a single domain::unpaid_purchases call, so they agree with
 * each other. handle passes the pressed purchase's id to the store and keeps no state of its own;
 * the next render reads the table again.
 */
#include "screens/purchases/supplier_account_screen.h"

#include "domain/days.h"
#include "domain/money.h"
#include "domain/money/unpaid_purchases.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "screens/common/office_parts.h"
#include "shell/actions/purchase_actions.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

Html unpaid_row(const store::Row& compra) {
  std::string small = domain::display_date(compra[key::fecha].str());
  // The name comes from the purchase record itself, not from the catalog, so it does not depend on
  // the supplier still being listed there. Without a name the line shows just the date.
  static const store::FieldKey kProveedor{"proveedor_nombre"};
  if (std::string_view proveedor = compra[kProveedor].str(); !proveedor.empty())
    small += " · " + std::string(proveedor);
  return element("li", {{"class", "fila"}},
                 {element("div", {{"class", "fila-texto"}},
                          {element("strong", {}, {text(compra[key::detalle].str())}),
                           element("small", {}, {text(small)})}),
                  element("span", {{"class", "fila-acciones"}},
                          {money(domain::cents_of(compra[key::monto])),
                           pay_purchase_button(compra, "proveedores.pagar")})});
}

}  // namespace

// The record id travels as the event's value, which handle reads back as `_valor`. hx-confirm
// makes the browser ask first, and no request is sent if the person declines. The event name is a
// parameter so that another screen can use the button and handle the press itself.
Html pay_purchase_button(const store::Row& compra, std::string_view event) {
  return event_button(
      "Pagar", event, domain::record_id(compra), "boton secundario",
      {{"hx-confirm", "Al registrar el pago, el importe baja de Mercadería. ¿Continúa?"}});
}

Html SupplierAccountScreen::render(shell::ScreenContext& context) {
  const domain::UnpaidPurchases unpaid =
      domain::unpaid_purchases(context.store.tables()["compras"]);
  std::vector<Html> rows;
  for (const store::Row& compra : unpaid.compras) rows.push_back(unpaid_row(compra));
  return shell::page_frame(
      context, {.title = "Cuenta con proveedores", .detail = "Compras que todavía no se pagaron"},
      join({shell::notice_banner(context),
            note("Al registrar el pago, el importe baja de Mercadería."),
            element("p", {{"class", "total"}},
                    {text("Total pendiente " + domain::format_money(unpaid.total))}),
            rows.empty() ? note("No hay saldos con proveedores.", "vacio")
                         : element("ul", {{"class", "lista"}}, std::move(rows))}));
}

// What the store answers is not shown: a paid purchase simply leaves the list.
void SupplierAccountScreen::handle(std::string_view event, shell::EventContext& context) {
  // Other events are ignored. The id is passed on as it arrived, leaving it to the store to find
  // the purchase.
  if (event == "proveedores.pagar") shell::pagar_compra(context.store, context.field("_valor"));
}

}  // namespace quelvo::screens
