/*
 * Gathers the dashboard's numbers into one struct, so the panels only have to draw. The dates come
 * first, because the day's figures, the month's totals, the daily series and the rankings all take
 * their range from `today` and `month_start`. Money owed, account balances and unpaid purchases
 * take no dates: they are the current state, whatever month it arose in.
 */
#include "screens/dashboard/dashboard_figures.h"

#include "domain/days.h"
#include "domain/record_keys.h"
#include "domain/reports/period_figures.h"
#include "domain/row_values.h"
#include "domain/settings.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

// Today's deliveries and what they and today's collections brought in.
void day_figures(shell::AppStore& store, DashboardFigures& figures) {
  // Money collected today has two sources, what was paid on delivery and the separate collections,
  // and both add to `cobrado_hoy`. Deliveries of 1000 and 500 cents paid plus a collection of 2000
  // give 3500.
  store.tables()["entregas"].for_each_reading(
      key::fecha, {figures.today}, [&](const store::Row& entrega) {
        ++figures.entregas_hoy;
        figures.cobrado_hoy += domain::cents_of(entrega[key::monto_cobrado]);
      });
  store.tables()["cobros"].for_each_reading(
      key::fecha, {figures.today},
      [&](const store::Row& cobro) { figures.cobrado_hoy += domain::cents_of(cobro[key::monto]); });
}

std::vector<std::string> account_names(const shell::AppStore& store) {
  // With no configuration stored, the default settings supply the names, so the list still has
  // `kAccountCount` entries.
  const boost::json::object settings =
      store.config() ? store.config()->to_object() : domain::default_settings();
  std::vector<std::string> names;
  // Accounts are numbered from 1 but the vector from 0: account 1's name is at index 0.
  for (int n = 1; n <= domain::kAccountCount; ++n)
    names.push_back(domain::account_name(settings, n));
  return names;
}

}  // namespace

DashboardFigures dashboard_figures(shell::AppStore& store) {
  DashboardFigures figures;
  // The clock is read once, so a render that crosses midnight cannot mix two days.
  figures.today = domain::today(store.now());
  figures.month_start = domain::first_of_month(figures.today);
  auto entregas = store.tables()["entregas"], cobros = store.tables()["cobros"],
       compras = store.tables()["compras"];
  // Must follow the assignment of `today`, which it uses as the index key.
  day_figures(store, figures);
  const domain::PeriodFigures month = domain::period_figures(
      entregas, cobros, compras, store.tables()["movimientos"], figures.month_start, figures.today);
  figures.cobrado_mes = month.cobrado;
  figures.compras_mes = month.comprado;
  figures.pendiente = store.debts().total_owed();
  figures.saldos = store.balances().balances();
  figures.nombres = account_names(store);
  figures.dias = domain::daily_series(entregas, cobros, figures.month_start, figures.today);
  figures.clientes = domain::top_customers(entregas, store.tables()["clientes"],
                                           figures.month_start, figures.today);
  figures.productos = domain::top_products(entregas, figures.month_start, figures.today);
  figures.margenes =
      domain::thinnest_margins(entregas, compras, figures.month_start, figures.today);
  figures.por_pagar = domain::unpaid_purchases(compras);
  return figures;
}

}  // namespace quelvo::screens
