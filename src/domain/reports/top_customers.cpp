/*
 * Totals the deliveries by customer id, fills in the names from the customer table, then ranks.
 * The index maps each id to its position in the totals vector and is shared by the first two
 * steps, so the vector may grow between them but not be reordered.
 */
#include "domain/reports/top_customers.h"

#include "domain/record_keys.h"
#include "domain/reports/ranking.h"
#include "domain/reports/sales.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"
#include "domain/text_hash.h"

namespace quelvo::domain {
namespace {

std::vector<CustomerTotal> totals_by_customer(RowSource entregas, std::string_view from,
                                              std::string_view to, TextMap<std::size_t>& index) {
  std::vector<CustomerTotal> totals;
  for_each_sale(entregas, from, to, [&](const store::Row& entrega) {
    // Deliveries whose `cliente_id` is missing or not text read as an empty id and share one
    // entry.
    const std::string_view id = entrega[key::cliente_id].str();
    auto at = index.find(id);
    if (at == index.end()) {
      // The size is read before the push_back, so it is the position of the entry added just
      // below.
      at = index.emplace(std::string(id), totals.size()).first;
      totals.push_back({std::string(id), "Cliente"});
    }
    totals[at->second].total += cents_of(entrega[key::monto_total]);
    ++totals[at->second].cantidad;
  });
  return totals;
}

void name_customers(std::vector<CustomerTotal>& totals, const TextMap<std::size_t>& index,
                    RowSource clientes) {
  clientes.for_each([&](const store::Row& cliente) {
    // Customers with no sale in the period are not in the index and are passed over.
    if (const auto at = index.find(record_id(cliente)); at != index.end())
      totals[at->second].nombre = cliente[key::nombre].str();
  });
}

}  // namespace

std::vector<CustomerTotal> top_customers(RowSource entregas, RowSource clientes,
                                         std::string_view from, std::string_view to,
                                         std::size_t limit) {
  TextMap<std::size_t> index;
  std::vector<CustomerTotal> totals = totals_by_customer(entregas, from, to, index);
  // Names must be in place before the ranking, which uses them to break ties.
  name_customers(totals, index, clientes);
  keep_first(totals, limit, [](const CustomerTotal& a, const CustomerTotal& b) {
    if (a.total != b.total) return a.total > b.total;
    return spanish_before(a.nombre, b.nombre);
  });
  return totals;
}

}  // namespace quelvo::domain
