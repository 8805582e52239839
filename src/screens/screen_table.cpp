// Which screen each route opens. A route that matches none shows its module as not yet available.
#include "screens/accounts/accounts_screen.h"
#include "screens/accounts/finance_report_screen.h"
#include "screens/catalog/catalog_list_screen.h"
#include "screens/collections/collection_account_screen.h"
#include "screens/collections/collection_screen.h"
#include "screens/corrections/corrections_screen.h"
#include "screens/customers/customer_detail_screen.h"
#include "screens/customers/customer_list_screen.h"
#include "screens/customers/portal_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/data/data_screen.h"
#include "screens/database/base_screen.h"
#include "screens/deliveries/day_deliveries_screen.h"
#include "screens/deliveries/dispatch_screen.h"
#include "screens/deliveries/orders_screen.h"
#include "screens/delivery/delivery_screen.h"
#include "screens/information/information_screen.h"
#include "screens/invoicing/fiscal_data_screen.h"
#include "screens/invoicing/new_voucher_screen.h"
#include "screens/invoicing/tax_summary_screen.h"
#include "screens/invoicing/voucher_list_screen.h"
#include "screens/invoicing/voucher_view_screen.h"
#include "screens/orders/order_taking_screen.h"
#include "screens/purchases/purchase_screen.h"
#include "screens/purchases/supplier_account_screen.h"
#include "screens/route/route_sheet_screen.h"
#include "screens/sales/seller_views.h"
#include "screens/sales/visits_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/traceability/traceability_screen.h"
#include "screens/users/users_screen.h"
#include "shell/router.h"

namespace quelvo::shell {
namespace {

// Builds a matcher that is true when the whole path equals one of the routes, so "/cobros" does
// not match "/cobros/cuenta" and each needs an entry of its own. An empty list would match
// nothing.
std::function<bool(std::string_view)> exactly(std::initializer_list<std::string_view> routes) {
  // The array behind an initializer_list lasts only as long as the call that passes it, while the
  // matcher lives on in the table, so the list is copied into a vector. The views in it still
  // point at the caller's characters: pass string literals, as below, not temporary strings.
  std::vector<std::string_view> kept(routes);
  return [kept](std::string_view path) {
    for (std::string_view route : kept)
      if (path == route) return true;
    return false;
  };
}

// Pairs a matcher with a new S, which must be default constructible. The object belongs to its
// table entry, so whatever a screen kept in members would be shared by all the routes of that
// entry and would last as long as the table.
template <typename S>
RoutedScreen screen(std::function<bool(std::string_view)> matches) {
  return {std::move(matches), std::make_unique<S>()};
}

}  // namespace

// Builds a fresh table, with new screen objects, on every call. Some matchers overlap, so the
// order of the entries counts for a search that takes the first match: the narrower route has to
// stand before the wider one.
std::vector<RoutedScreen> routed_screens() {
  std::vector<RoutedScreen> table;
  table.push_back(screen<screens::InformationScreen>(exactly({"/informacion"})));
  table.push_back(screen<screens::DataScreen>(exactly({"/archivo"})));
  table.push_back(screen<screens::DeliveryScreen>(exactly({"/entrega/nueva"})));
  table.push_back(screen<screens::DayDeliveriesScreen>(exactly({"/hoy"})));
  table.push_back(screen<screens::DispatchScreen>(exactly({"/despachos"})));
  table.push_back(screen<screens::OrdersScreen>(exactly({"/pedidos"})));
  table.push_back(screen<screens::OrderTakingScreen>(exactly({"/preventas"})));
  table.push_back(screen<screens::CollectionScreen>(exactly({"/cobros"})));
  table.push_back(screen<screens::CollectionAccountScreen>(exactly({"/cobros/cuenta"})));
  // One CatalogListScreen object answers for all three lists.
  table.push_back(
      screen<screens::CatalogListScreen>(exactly({"/vendedores", "/precios", "/proveedores"})));
  table.push_back(screen<screens::PurchaseScreen>(exactly({"/compras"})));
  table.push_back(screen<screens::SupplierAccountScreen>(exactly({"/compras/cuenta"})));
  table.push_back(screen<screens::AccountsScreen>(exactly({"/cuentas", "/tesoreria"})));
  table.push_back(screen<screens::FinanceReportScreen>(exactly({"/reporte"})));
  table.push_back(screen<screens::CustomerListScreen>(exactly({"/clientes"})));
  // The final slash keeps this apart from the list: "/clientes/15" matches here, "/clientes" does
  // not.
  table.push_back(screen<screens::CustomerDetailScreen>(
      [](std::string_view path) { return path.starts_with("/clientes/"); }));
  table.push_back(screen<screens::PortalScreen>(exactly({"/portal"})));
  table.push_back(screen<screens::TraceabilityScreen>(exactly({"/trazabilidad"})));
  table.push_back(screen<screens::SellerOrdersScreen>(exactly({"/venta/pedidos"})));
  table.push_back(screen<screens::SellerDebtsScreen>(exactly({"/venta/deudas"})));
  table.push_back(screen<screens::SellerCommissionsScreen>(exactly({"/venta/comisiones"})));
  table.push_back(screen<screens::VisitsScreen>(exactly({"/venta/visitas"})));
  table.push_back(screen<screens::RouteSheetScreen>(exactly({"/rutas"})));
  table.push_back(screen<screens::SettingsScreen>(exactly({"/config"})));
  table.push_back(screen<screens::CorrectionsScreen>(exactly({"/config/correcciones"})));
  table.push_back(screen<screens::BaseScreen>(exactly({"/config/base"})));
  table.push_back(screen<screens::UsersScreen>(exactly({"/config/usuarios"})));
  table.push_back(screen<screens::VoucherListScreen>(exactly({"/facturas", "/facturacion"})));
  // "/facturas/datos" also starts with "/facturas/", so this entry stands ahead of the voucher
  // view, whose prefix would take it too.
  table.push_back(screen<screens::FiscalDataScreen>(exactly({"/facturas/datos"})));
  // "/facturas/nueva/7" fits this prefix and the one of the next entry, so this one comes first.
  // Without the final slash, "/facturas/nueva" fits only the next entry.
  table.push_back(screen<screens::NewVoucherScreen>(
      [](std::string_view path) { return path.starts_with("/facturas/nueva/"); }));
  // Takes what is left under "/facturas/", such as "/facturas/7". A new exact route below
  // "/facturas/" has to be added above this entry.
  table.push_back(screen<screens::VoucherViewScreen>(
      [](std::string_view path) { return path.starts_with("/facturas/"); }));
  table.push_back(screen<screens::TaxSummaryScreen>(exactly({"/impuestos"})));
  // Last: the dashboard is also what a route nobody knows shows.
  table.push_back(screen<screens::DashboardScreen>(
      [](std::string_view path) { return path == "/" || route_title(path) == "Dashboard"; }));
  return table;
}

}  // namespace quelvo::shell
