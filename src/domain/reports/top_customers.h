#pragma once
// The customers who bought the most in a period.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct CustomerTotal {
  std::string cliente_id;
  std::string nombre;  // "Cliente" when the customer is not found
  std::int64_t total = 0;
  std::int64_t cantidad = 0;  // deliveries

  bool operator==(const CustomerTotal&) const = default;
};

// Over the period's deliveries that were made, by customer: the highest totals first, equal totals
// by name in Spanish order; the first `limit`.
std::vector<CustomerTotal> top_customers(RowSource entregas, RowSource clientes,
                                         std::string_view from, std::string_view to,
                                         std::size_t limit = 5);

}  // namespace quelvo::domain
