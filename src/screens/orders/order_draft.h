#pragma once
// What the order form adds up to, recomputed from the working values on every change: the lines
// (catalog products with a quantity, in catalog order, then the lines written by hand), the gross
// total, the units and the discount.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "domain/money/discount.h"

namespace quelvo::screens::orders {

struct DraftLine {
  std::string producto_id;  // empty for a line written by hand
  std::string detalle;
  double cantidad = 0;
  std::int64_t precio_centavos = 0;
};

struct OrderDraft {
  std::vector<DraftLine> lineas;
  std::int64_t bruto = 0;
  double unidades = 0;
  domain::DiscountCheck descuento_check;
  // On the gross total; no discount while the typed one does not pass its check.
  domain::Discount descuento;
};

// `precios` is the catalog's product list.
OrderDraft order_draft(const boost::json::object& values, const boost::json::array& precios);

// A catalog product's `precio` in whole cents.
std::int64_t product_price(const boost::json::object& product);

// round(cantidad × precio), the amount of one line.
std::int64_t line_amount(const DraftLine& line);

}  // namespace quelvo::screens::orders
