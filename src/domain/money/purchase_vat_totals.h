#pragma once
// The VAT of the purchases paid in a period, for the tax summary.
#include <cstdint>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::domain {

struct PurchaseVatTotals {
  std::int64_t con_neto = 0;   // net of the purchases with VAT
  std::int64_t con_iva = 0;    // their VAT
  std::int64_t con_total = 0;  // their amounts
  std::int64_t sin_total = 0;  // amounts of the purchases without VAT
  std::int64_t total = 0;      // con_total + sin_total

  bool operator==(const PurchaseVatTotals&) const = default;
};

// Over the purchases not unpaid whose `fecha` is in the period (an empty bound is open).
PurchaseVatTotals purchase_vat_totals(RowSource compras, std::string_view from,
                                      std::string_view to);

}  // namespace quelvo::domain
