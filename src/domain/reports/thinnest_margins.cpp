/*
 * Builds one entry per product sold, adds the cost of matching purchases, drops the products
 * without a usable margin and ranks the rest. Sales and purchases meet through a shared
 * FormGroups, whose group numbers double as positions in the margins vector. That link holds only
 * until the first entry is erased or sorted, so both sums must be complete before then.
 */
#include "domain/reports/thinnest_margins.h"

#include <algorithm>

#include "domain/form_groups.h"
#include "domain/money/rounding.h"
#include "domain/record_keys.h"
#include "domain/reports/ranking.h"
#include "domain/reports/sales.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::domain {
namespace {

struct Margin {
  ProductMargin product;
  std::int64_t tenths = 0;  // the margin in tenths of a percent, for exact ordering
};

std::vector<Margin> sales(FormGroups& groups, RowSource entregas, std::string_view from,
                          std::string_view to) {
  std::vector<Margin> margins;
  for_each_sale(entregas, from, to, [&](const store::Row& entrega) {
    const std::size_t group = groups.group_of(entrega[key::descripcion].str());
    if (group == FormGroups::npos) return;
    // A group number equal to the size means a product met for the first time. This relies on new
    // groups being numbered one after another from 0.
    if (group == margins.size()) margins.push_back({{groups.name(group)}});
    margins[group].product.venta += cents_of(entrega[key::monto_total]);
  });
  return margins;
}

// Only purchases of products that were sold are kept.
void add_costs(std::vector<Margin>& margins, FormGroups& groups, RowSource compras,
               std::string_view from, std::string_view to) {
  compras.for_each_between(key::fecha, from, to, [&](const store::Row& compra) {
    // Looks the detail up without opening a group, since a new group would have no entry in
    // margins.
    const std::size_t group = groups.find(compra[key::detalle].str());
    if (group != FormGroups::npos) margins[group].product.costo += cents_of(compra[key::monto]);
  });
}

void settle(Margin& margin) {
  const std::int64_t venta = margin.product.venta;
  // Widened to 128 bits so the factor of 1000 cannot overflow. A venta of 3000 and a costo of 2000
  // give 1000 * 1000 / 3000, rounded to 333 tenths, which is 33.3 %.
  margin.tenths =
      rounded_quotient(static_cast<__int128>(venta - margin.product.costo) * 1000, venta);
  margin.product.margen = static_cast<double>(margin.tenths) / 10;
}

}  // namespace

std::vector<ProductMargin> thinnest_margins(RowSource entregas, RowSource compras,
                                            std::string_view from, std::string_view to,
                                            std::size_t limit) {
  FormGroups groups;
  std::vector<Margin> margins = sales(groups, entregas, from, to);
  add_costs(margins, groups, compras, from, to);
  // Must run before settle, which divides by venta.
  std::erase_if(margins,
                [](const Margin& m) { return m.product.venta <= 0 || m.product.costo <= 0; });
  for (Margin& margin : margins) settle(margin);
  keep_first(margins, limit, [](const Margin& a, const Margin& b) {
    if (a.tenths != b.tenths) return a.tenths < b.tenths;
    return spanish_before(a.product.nombre, b.product.nombre);
  });
  std::vector<ProductMargin> thinnest;
  for (Margin& margin : margins) thinnest.push_back(std::move(margin.product));
  return thinnest;
}

}  // namespace quelvo::domain
