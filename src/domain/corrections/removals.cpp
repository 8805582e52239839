/*
 * Builds the two removal plans by reading the tables handed in; nothing is deleted or queued here.
 * Matching rows are gathered into one group per table, and the same groups are then joined twice,
 * once in deletion order and once in queue order, so both lists hold the same records. For a
 * customer, deliveries and collections must be gathered before the split rows, because their ids
 * decide which split rows match.
 */
#include "domain/corrections/removals.h"

#include <initializer_list>
#include <unordered_set>

#include "domain/money/split_rows_of_origin.h"
#include "domain/record_keys.h"
#include "domain/text_hash.h"

namespace quelvo::domain {
namespace {

using Group = std::vector<RemovedRecord>;

// Each record keeps `tabla` as a view, so the text behind it must outlive the plan; the callers
// here pass string literals.
template <typename Test>
Group rows_where(std::string_view tabla, RowSource rows, Test&& test) {
  Group group;
  rows.for_each([&](const store::Row& row) {
    if (test(row)) group.push_back({tabla, std::string(row.key())});
  });
  return group;
}

Group customer_rows(std::string_view tabla, RowSource rows, std::string_view cliente_id) {
  return rows_where(
      tabla, rows, [&](const store::Row& row) { return row[key::cliente_id].str() == cliente_id; });
}

void append(Group& to, const Group& group) { to.insert(to.end(), group.begin(), group.end()); }

Group in_order(std::initializer_list<const Group*> groups) {
  Group all;
  for (const Group* group : groups) append(all, *group);
  return all;
}

}  // namespace

RemovalPlan plan_customer_removal(std::string_view cliente_id, const CustomerTables& tables) {
  const Group entregas = customer_rows("entregas", tables.entregas, cliente_id);
  const Group cobros = customer_rows("cobros", tables.cobros, cliente_id);
  // Delivery and collection ids share one set, so a split row is matched by `origen_id` alone,
  // without looking at its origin type.
  std::unordered_set<std::string, TextHash, std::equal_to<>> origins;
  for (const Group* group : {&entregas, &cobros})
    for (const RemovedRecord& origin : *group) origins.insert(origin.id);
  const Group repartos = rows_where("repartos", tables.repartos, [&](const store::Row& row) {
    return origins.contains(row[key::origen_id].str());
  });
  const Group comprobantes = customer_rows("comprobantes", tables.comprobantes, cliente_id);
  const Group preventas = customer_rows("preventas", tables.preventas, cliente_id);
  // The customer is added from the id without looking up a row, so the plan names it even when no
  // other table matches.
  const Group cliente = {{"clientes", std::string(cliente_id)}};
  return {in_order({&repartos, &entregas, &cobros, &comprobantes, &preventas, &cliente}),
          in_order({&cliente, &entregas, &cobros, &repartos, &comprobantes, &preventas})};
}

RemovalPlan plan_collection_removal(std::string_view cobro_id, RowSource repartos) {
  Group rows;
  for_each_split_row_of(repartos, "cobro", cobro_id, [&](const store::Row& row) {
    rows.push_back({"repartos", std::string(row.key())});
  });
  const Group cobro = {{"cobros", std::string(cobro_id)}};
  return {in_order({&rows, &cobro}), in_order({&cobro, &rows})};
}

}  // namespace quelvo::domain
