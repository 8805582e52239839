#pragma once
// The products sold with the thinnest margin in a period: what deliveries brought in against what
// purchases of the same name cost. A product is matched to its purchases only when the purchase
// detail and the delivery description have the same comparison form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct ProductMargin {
  std::string nombre;  // the first description met
  std::int64_t venta = 0;
  std::int64_t costo = 0;
  double margen = 0;  // percentage with one decimal; negative when sold below cost

  bool operator==(const ProductMargin&) const = default;
};

// Sales over the period's deliveries that were made; costs over all the period's purchases, paid or
// not. Only products with both above 0; the lowest margin first, then the name in Spanish order;
// the first `limit`.
std::vector<ProductMargin> thinnest_margins(RowSource entregas, RowSource compras,
                                            std::string_view from, std::string_view to,
                                            std::size_t limit = 5);

}  // namespace quelvo::domain
