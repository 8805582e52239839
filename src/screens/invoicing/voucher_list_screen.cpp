/*
 * Serves two list pages with one screen: budgets with delivery notes, and invoices with credit
 * notes. The route's path picks the page, and both share the list block, the events and the window
 * value `mostrar`, which holds the number of rows to show. A customer in the route changes the
 * note at the top and travels on in the links to a new voucher, but does not filter the list.
 */
#include "screens/invoicing/voucher_list_screen.h"

#include "domain/record_keys.h"
#include "invoicing/voucher_kinds.h"
#include "screens/invoicing/voucher_blocks.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

namespace {

const store::FieldKey kCondicionIva{"condicion_iva"};

// Empty means that "Mostrar más" has not been pressed yet. Otherwise the text is the number that
// `handle` wrote with `to_string`, which is why `stoul` can read it back.
std::size_t shown_rows(shell::ScreenContext& context) {
  const std::string shown = context.window.value("mostrar");
  return shown.empty() ? kVoucherRows : std::stoul(shown);
}

Html new_button(shell::ScreenContext& context, std::string_view caption, std::string_view tipo,
                std::string_view css) {
  return route_button(caption, new_voucher_route(context.route, tipo), css);
}

// `cliente` may be null; the note is then left out and the rest stays the same.
Html budgets(shell::ScreenContext& context, const store::Row* cliente) {
  std::vector<Html> parts = {shell::notice_banner(context)};
  if (cliente)
    parts.push_back(
        element("p", {{"class", "nota"}},
                {text("Presupuesto para " + std::string((*cliente)[key::nombre].str()) + ".")}));
  parts.push_back(element("div", {{"class", "acciones"}},
                          {new_button(context, "Nuevo presupuesto", "P", "boton principal"),
                           new_button(context, "Remito", "X", "boton secundario")}));
  parts.push_back(voucher_list_block(context, {"P", "X"}, "Aún no hay presupuestos ni remitos.",
                                     shown_rows(context), "comprobantes.mas"));
  return shell::page_frame(context, {.title = "Presupuestos", .back_event = "comprobantes.volver"},
                           join(std::move(parts)));
}

// The letter that suits the customer is only advice: both buttons are drawn in either case, and
// the choice is left to the user.
Html invoices(shell::ScreenContext& context, const store::Row* cliente) {
  std::vector<Html> parts = {shell::notice_banner(context)};
  if (cliente)
    parts.push_back(element(
        "p", {{"class", "nota"}},
        {text("Para " + std::string((*cliente)[key::nombre].str()) + " corresponde una Factura " +
              std::string(invoicing::invoice_letter_for((*cliente)[kCondicionIva].str())) + ".")}));
  parts.push_back(element("div", {{"class", "acciones"}},
                          {new_button(context, "Factura A", "A", "boton principal"),
                           new_button(context, "Factura B", "B", "boton principal")}));
  parts.push_back(voucher_list_block(context, {"A", "B", "NCA", "NCB"}, "Aún no hay facturas.",
                                     shown_rows(context), "comprobantes.mas"));
  return shell::page_frame(context, {.title = "Facturación", .back_event = "comprobantes.volver"},
                           join(std::move(parts)));
}

}  // namespace

// With `cliente=c1` and `entrega=e2` in the current route, kind P gives
// "/facturas/nueva/P?cliente=c1&entrega=e2". With the delivery alone it gives "?entrega=e2", since
// the separator turns to '&' only after a value was written.
std::string new_voucher_route(const shell::Route& current, std::string_view tipo) {
  std::string route = "/facturas/nueva/" + std::string(tipo);
  char separator = '?';
  for (const char* name : {"cliente", "entrega"}) {
    const std::string value = current.query_value(name);
    if (value.empty()) continue;
    // Making `name` a `std::string` matters: a char plus a plain `const char*` would move the
    // pointer instead of joining text.
    route += separator + std::string(name) + "=" + value;
    separator = '&';
  }
  return route;
}

Html VoucherListScreen::render(shell::ScreenContext& context) {
  const store::Row* cliente =
      context.store.tables()["clientes"].get(context.route.query_value("cliente"));
  // Any path other than "/facturacion" draws the budgets page.
  return context.route.path == "/facturacion" ? invoices(context, cliente)
                                              : budgets(context, cliente);
}

void VoucherListScreen::handle(std::string_view event, shell::EventContext& context) {
  if (event == "comprobantes.volver") context.go_to = "/";
  // Adds one more block to what is shown now: 50 becomes 100, then 150.
  if (event == "comprobantes.mas")
    context.window.values["mostrar"] = std::to_string(shown_rows(context) + kVoucherRows);
}

}  // namespace quelvo::screens
