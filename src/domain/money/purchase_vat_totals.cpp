/*
 * Adds up the paid purchases of a period in one walk, keeping those with VAT apart from those
 * without.
 */
#include "domain/money/purchase_vat_totals.h"

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {

PurchaseVatTotals purchase_vat_totals(RowSource compras, std::string_view from,
                                      std::string_view to) {
  PurchaseVatTotals totals;
  compras.for_each_between(key::fecha, from, to, [&](const store::Row& compra) {
    // Only an exact false is left out, so a row without a clear flag counts as paid.
    if (is_false(compra[key::pagada])) return;
    if (is_true(compra[key::con_iva])) {
      totals.con_neto += cents_of(compra[key::neto]);
      totals.con_iva += cents_of(compra[key::iva]);
      totals.con_total += cents_of(compra[key::monto]);
    } else {
      totals.sin_total += cents_of(compra[key::monto]);
    }
  });
  totals.total = totals.con_total + totals.sin_total;
  return totals;
}

}  // namespace quelvo::domain
