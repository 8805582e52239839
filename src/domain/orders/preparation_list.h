#pragma once
// What the warehouse must prepare: every product of the orders to prepare, plus one of each
// delivery recorded without an order, added up by product.
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct PreparationItem {
  std::string nombre;   // the first trimmed text met for the product
  double cantidad = 0;  // rounded to three decimals
};

// Over the orders in a state to prepare (an order without lines counts its description once) and
// the deliveries without `preventa_id`; only those of `day` when one is given. Products are matched
// by comparison form and listed by name in Spanish order.
std::vector<PreparationItem> preparation_list(RowSource preventas, RowSource entregas,
                                              std::string_view day = {});

}  // namespace quelvo::domain
