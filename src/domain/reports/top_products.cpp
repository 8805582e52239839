/*
 * Groups the period's deliveries by description, counting and adding up each group in one pass,
 * then ranks the groups. Group numbers serve as positions in the products vector until keep_first
 * reorders it.
 */
#include "domain/reports/top_products.h"

#include "domain/form_groups.h"
#include "domain/record_keys.h"
#include "domain/reports/ranking.h"
#include "domain/reports/sales.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::domain {

std::vector<ProductTotal> top_products(RowSource entregas, std::string_view from,
                                       std::string_view to, std::size_t limit) {
  FormGroups groups;
  std::vector<ProductTotal> products;
  for_each_sale(entregas, from, to, [&](const store::Row& entrega) {
    const std::size_t group = groups.group_of(entrega[key::descripcion].str());
    // An empty description belongs to no group.
    if (group == FormGroups::npos) return;
    // A number equal to the size is a new group, so its entry is appended at exactly that
    // position.
    if (group == products.size()) products.push_back({groups.name(group)});
    ++products[group].cantidad;
    products[group].total += cents_of(entrega[key::monto_total]);
  });
  keep_first(products, limit, [](const ProductTotal& a, const ProductTotal& b) {
    if (a.cantidad != b.cantidad) return a.cantidad > b.cantidad;
    if (a.total != b.total) return a.total > b.total;
    return spanish_before(a.nombre, b.nombre);
  });
  return products;
}

}  // namespace quelvo::domain
