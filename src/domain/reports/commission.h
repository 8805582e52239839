#pragma once
// Sellers earn a commission on what was collected at the door on the delivery of each order they
// took, at the rate frozen in the order when it was taken.
#include <cstdint>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::domain {

// The seller's `comision` in the catalog document (`meta` row `catalogo`; null when there is none):
// the seller with that id when an id is given and found, else the first whose name has the same
// comparison form. 0 when no seller matches or the percentage is not a number from 0 to 100.
double seller_commission_percentage(const store::Row* catalogo, std::string_view vendedor_id,
                                    std::string_view vendedor_nombre);

struct CommissionSummary {
  std::int64_t vendido = 0;   // totals of the orders
  std::int64_t cobrado = 0;   // collected at their deliveries, up to the delivery's total
  std::int64_t comision = 0;  // each order's collected amount at its own rate, rounded per order
  std::int64_t pedidos = 0;   // orders counted
  double porcentaje = 0;      // the seller's percentage today
};

// Over the orders of the period that are not cancelled (only the seller's when an id is given). A
// delivery that was a return or was not made collects nothing for the order; later collections of
// the debt never count. An order without a frozen rate uses the seller's percentage today.
CommissionSummary commission_summary(RowSource preventas, RowSource entregas,
                                     std::string_view vendedor_id, std::string_view from,
                                     std::string_view to, const store::Row* catalogo,
                                     std::string_view vendedor_nombre);

}  // namespace quelvo::domain
