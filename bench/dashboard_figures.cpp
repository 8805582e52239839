// The figures the dashboard shows for one month, computed over a whole store, next to the floor
// they are compared with: one plain pass over every row of the mirror (reading one field of each).
// The balances are kept as rows come and go, as the application keeps them; here the opening
// fills them in.
// Prints: rows, seconds for the floor pass, seconds for the month's figures (medians of five).
#include <cstdio>

#include "domain/money/kept_balances.h"
#include "domain/money/unpaid_purchases.h"
#include "domain/reports/collected_by_purpose.h"
#include "domain/reports/daily_series.h"
#include "domain/reports/period_figures.h"
#include "domain/reports/thinnest_margins.h"
#include "domain/reports/top_customers.h"
#include "domain/reports/top_products.h"
#include "domain/settings.h"
#include "median_time.h"
#include "store/table_store.h"

namespace {

using namespace quelvo;
using bench::median_seconds;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: %s archivo.db desde hasta\n", argv[0]);
    return 2;
  }
  store::TableStore tables;
  domain::KeptBalances kept(tables);
  tables.abrir(argv[1]);
  std::string_view from = argv[2], to = argv[3];
  boost::json::object settings = domain::default_settings();
  std::size_t rows = 0;
  for (std::string_view name : store::kTableNames) rows += tables[name].count();

  static const store::FieldKey kFecha("fecha");
  volatile std::size_t sink = 0;
  double floor = median_seconds([&] {
    std::size_t seen = 0;
    for (std::string_view name : store::kTableNames)
      tables[name].for_each([&](const store::Row& row) { seen += row[kFecha].str().size(); });
    sink = seen;
  });

  double figures = median_seconds([&] {
    auto entregas = tables["entregas"], cobros = tables["cobros"], compras = tables["compras"],
         movimientos = tables["movimientos"], repartos = tables["repartos"],
         clientes = tables["clientes"];
    auto period = domain::period_figures(entregas, cobros, compras, movimientos, from, to);
    auto purposes = domain::collected_by_purpose(entregas, cobros, repartos, settings, from, to);
    auto days = domain::daily_series(entregas, cobros, from, to);
    auto customers = domain::top_customers(entregas, clientes, from, to);
    auto products = domain::top_products(entregas, from, to);
    auto margins = domain::thinnest_margins(entregas, compras, from, to);
    auto balances = kept.balances();
    auto unpaid = domain::unpaid_purchases(compras);
    sink = static_cast<std::size_t>(period.cobrado + purposes.costo + balances[0] + unpaid.total) +
           days.size() + customers.size() + products.size() + margins.size();
  });
  std::printf("%zu %.4f %.4f\n", rows, floor, figures);
  return 0;
}
