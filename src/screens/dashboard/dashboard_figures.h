#pragma once
// Everything the dashboard shows, worked out from the live store for today's month: the rows of
// the month come through the indexes by day, the balances and the debts are kept as rows change,
// so a render never walks years of records.
#include <cstdint>
#include <string>
#include <vector>

#include "domain/money/account_balance.h"
#include "domain/money/unpaid_purchases.h"
#include "domain/reports/daily_series.h"
#include "domain/reports/thinnest_margins.h"
#include "domain/reports/top_customers.h"
#include "domain/reports/top_products.h"
#include "shell/store/app_store.h"

namespace quelvo::screens {

struct DashboardFigures {
  std::string today;
  std::string month_start;
  std::int64_t entregas_hoy = 0;
  std::int64_t cobrado_hoy = 0;
  std::int64_t cobrado_mes = 0;
  std::int64_t pendiente = 0;
  std::int64_t compras_mes = 0;
  domain::AccountBalances saldos{};
  std::vector<std::string> nombres;  // the four accounts' names
  std::vector<domain::DayFigures> dias;
  std::vector<domain::CustomerTotal> clientes;
  std::vector<domain::ProductTotal> productos;
  std::vector<domain::ProductMargin> margenes;
  domain::UnpaidPurchases por_pagar;
};

DashboardFigures dashboard_figures(shell::AppStore& store);

}  // namespace quelvo::screens
