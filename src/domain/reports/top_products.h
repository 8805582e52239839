#pragma once
// The products delivered most often in a period. A product is a delivery description, matched by
// comparison form, so "Milanesa" and "milanesa " are one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct ProductTotal {
  std::string nombre;         // the first trimmed description met
  std::int64_t cantidad = 0;  // deliveries
  std::int64_t total = 0;

  bool operator==(const ProductTotal&) const = default;
};

// Over the period's deliveries that were made, skipping empty descriptions: most deliveries first,
// then the highest total, then the name in Spanish order; the first `limit`.
std::vector<ProductTotal> top_products(RowSource entregas, std::string_view from,
                                       std::string_view to, std::size_t limit = 5);

}  // namespace quelvo::domain
