#pragma once
// The lists the collections screens show: the customers a search offers and the customers who
// owe money.
#include <cstdint>
#include <string_view>
#include <vector>

#include "domain/money/customer_debt.h"
#include "domain/row_source.h"

namespace quelvo::screens {

// The customers whose name contains the search (both in comparison form; all for an empty
// search), in Spanish order of their names, at most `limit`.
std::vector<store::Row> customer_choices(domain::RowSource clientes, std::string_view search,
                                         std::size_t limit);

struct Debtor {
  store::Row cliente;
  std::int64_t debt = 0;
};

// The customers who owe more than 0, largest debt first; equal debts keep the store's order.
std::vector<Debtor> debtors(domain::RowSource clientes, const domain::CustomerDebts& debts);

// The deliveries and collections of each customer, gathered in one pass over each table, so that
// a rule run for every debtor reads only that customer's rows.
struct CustomerRows {
  std::vector<store::Row> entregas;
  std::vector<store::Row> cobros;
};
using RowsByCustomer = domain::TextMap<CustomerRows>;
RowsByCustomer rows_by_customer(domain::RowSource entregas, domain::RowSource cobros);

// A customer's debt from the debts of every customer (0 when absent).
std::int64_t debt_of(const domain::CustomerDebts& debts, std::string_view cliente_id);

}  // namespace quelvo::screens
