#include "screens/collections/collection_lists.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::screens {
namespace {

const store::FieldKey kUpdatedAt{"updated_at"};

}  // namespace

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
  if (found.size() > limit) found.resize(limit);
  return found;
}

std::vector<store::Row> latest_collections(domain::RowSource cobros, std::size_t count) {
  std::vector<store::Row> all;
  cobros.for_each([&](const store::Row& cobro) { all.push_back(cobro); });
  const std::size_t kept = std::min(count, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                    [](const store::Row& a, const store::Row& b) {
                      return a[kUpdatedAt].str() > b[kUpdatedAt].str();
                    });
  all.resize(kept);
  return all;
}

RowsByCustomer rows_by_customer(domain::RowSource entregas, domain::RowSource cobros,
                                std::span<const Debtor> listed) {
  RowsByCustomer rows;
  for (const Debtor& debtor : listed) rows[std::string(domain::record_id(debtor.cliente))];
  auto of = [&rows](const store::Row& row) -> CustomerRows* {
    auto found = rows.find(row[domain::key::cliente_id].str());
    return found == rows.end() ? nullptr : &found->second;
  };
  entregas.for_each([&](const store::Row& entrega) {
    if (CustomerRows* mine = of(entrega)) mine->entregas.push_back(entrega);
  });
  cobros.for_each([&](const store::Row& cobro) {
    if (CustomerRows* mine = of(cobro)) mine->cobros.push_back(cobro);
  });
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
    if (debt > 0) owing.push_back({cliente, debt});
  });
  std::stable_sort(owing.begin(), owing.end(),
                   [](const Debtor& a, const Debtor& b) { return a.debt > b.debt; });
  return owing;
}

}  // namespace quelvo::screens
