#include "domain/catalog_labels.h"

#include <cmath>
#include <optional>

#include "domain/decimal.h"
#include "domain/fields.h"
#include "domain/money.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

// The stock is shown only when it is a count; a fraction or a negative count means it was never
// kept properly, and showing it would mislead.
std::optional<std::int64_t> stock_count(const boost::json::object& product) {
  const auto stock = number_field(product, "stock");
  if (!stock || !std::isfinite(*stock) || *stock < 0 || std::trunc(*stock) != *stock)
    return std::nullopt;
  return to_whole(*stock);
}

}  // namespace

std::string product_label(const boost::json::object& product) {
  const std::string_view name = trim(text_field(product, "nombre"));
  std::string label(name.empty() ? "Producto" : name);
  const auto price = number_field(product, "precio");
  label += " · " + format_money(price ? to_whole(*price).value_or(0) : 0);
  if (const auto stock = stock_count(product)) label += " · quedan " + std::to_string(*stock);
  return label;
}

}  // namespace quelvo::domain
