#pragma once
// Stock is counted by hand; open orders reserve part of it until they are delivered, not
// delivered or cancelled, and the screens show what remains available.
#include <optional>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

// The quantity the open orders hold of a catalog product: every line whose `productoId` is the
// product's id, or whose `detalle` has the same comparison form as its name (a line typed by hand
// reserves too), rounded to three decimals.
double reserved_quantity(RowSource preventas, std::string_view producto_id,
                         std::string_view producto_nombre);

// The reserved quantity of every product of the catalog's `precios`, in their order, in one pass
// over the orders.
std::vector<double> reserved_quantities(RowSource preventas, store::Value precios);

// A product's `stock` less what open orders reserve (possibly below 0); nothing when the product's
// stock is not tracked (not a whole number).
std::optional<double> available_stock(store::Value producto, double reserved);
std::optional<double> available_stock(store::Value producto, RowSource preventas);

}  // namespace quelvo::domain
