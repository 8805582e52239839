/*
 * Sums the amounts of four record sources over one period and derives the profit from the sums.
 * Each source goes through period_sum, which selects rows by `fecha` and reads amounts with
 * cents_of, so an amount that cannot be read as a number adds 0.
 */
#include "domain/reports/period_figures.h"

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

// The sum of one amount field over the rows of the period that `counts` accepts.
template <class Counts>
std::int64_t period_sum(RowSource rows, const store::FieldKey& amount, std::string_view from,
                        std::string_view to, Counts counts) {
  std::int64_t sum = 0;
  rows.for_each_between(key::fecha, from, to, [&](const store::Row& row) {
    if (counts(row)) sum += cents_of(row[amount]);
  });
  return sum;
}

bool every_row(const store::Row&) { return true; }
// Leaves out a purchase only on an explicit false; one with no flag counts as paid.
bool paid(const store::Row& compra) { return !is_false(compra[key::pagada]); }

}  // namespace

PeriodFigures period_figures(RowSource entregas, RowSource cobros, RowSource compras,
                             RowSource movimientos, std::string_view from, std::string_view to) {
  PeriodFigures figures;
  figures.cobrado = period_sum(entregas, key::monto_cobrado, from, to, every_row) +
                    period_sum(cobros, key::monto, from, to, every_row);
  figures.comprado = period_sum(compras, key::monto, from, to, paid);
  figures.gastado = period_sum(movimientos, key::monto, from, to, every_row);
  // May be negative: 50000 collected, 42000 bought and 10000 spent give -2000.
  figures.utilidad = figures.cobrado - figures.comprado - figures.gastado;
  return figures;
}

}  // namespace quelvo::domain
