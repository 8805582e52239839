/*
 * Filters, sorts and groups rows for the collections screens. Each function works from the tables
 * and debts passed in and keeps no state between calls. A customer absent from the debts counts as
 * owing 0, which debtors relies on to leave out those without an entry.
 */
#include "screens/collections/collection_lists.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::screens {

std::vector<store::Row> customer_choices(domain::RowSource clientes, std::string_view search,
                                         std::size_t limit) {
  const std::string wanted = domain::comparison_form(search);
  std::vector<store::Row> found;
  clientes.for_each([&](const store::Row& cliente) {
    if (domain::comparison_form(cliente[domain::key::nombre].str()).find(wanted) !=
        std::string::npos)
      found.push_back(cliente);
  });
  std::stable_sort(found.begin(), found.end(), [](const store::Row& a, const store::Row& b) {
    return domain::spanish_before(a[domain::key::nombre].str(), b[domain::key::nombre].str());
  });
  // Cut after sorting, so the limit keeps the first names in order and not the first rows of the
  // table.
  if (found.size() > limit) found.resize(limit);
  return found;
}

RowsByCustomer rows_by_customer(domain::RowSource entregas, domain::RowSource cobros) {
  RowsByCustomer rows;
  // Finds or creates the customer's group; the key is turned into a string only for a customer's
  // first row. The reference is used at once, before another insertion.
  auto of = [&rows](const store::Row& row) -> CustomerRows& {
    std::string_view id = row[domain::key::cliente_id].str();
    auto found = rows.find(id);
    return found != rows.end() ? found->second : rows[std::string(id)];
  };
  entregas.for_each([&](const store::Row& entrega) { of(entrega).entregas.push_back(entrega); });
  cobros.for_each([&](const store::Row& cobro) { of(cobro).cobros.push_back(cobro); });
  return rows;
}

std::int64_t debt_of(const domain::CustomerDebts& debts, std::string_view cliente_id) {
  auto found = debts.find(cliente_id);
  return found == debts.end() ? 0 : found->second;
}

std::vector<Debtor> debtors(domain::RowSource clientes, const domain::CustomerDebts& debts) {
  std::vector<Debtor> owing;
  clientes.for_each([&](const store::Row& cliente) {
    std::int64_t debt = debt_of(debts, domain::record_id(cliente));
    // A debt of exactly 0 and a credit are both left out.
    if (debt > 0) owing.push_back({cliente, debt});
  });
  std::stable_sort(owing.begin(), owing.end(),
                   [](const Debtor& a, const Debtor& b) { return a.debt > b.debt; });
  return owing;
}

}  // namespace quelvo::screens
