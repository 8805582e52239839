/*
 * Turns the form's working values and the catalog into order lines, and the lines into totals.
 * order_draft collects the lines first, then adds up their amounts in whole cents, and works out
 * the discount last because that needs the finished gross total. An entry that cannot be read is
 * skipped without an error, so a half-typed line simply does not count yet.
 */
#include "screens/orders/order_draft.h"

#include <cmath>

#include "domain/money.h"
#include "domain/orders/quantities.h"
#include "domain/readers.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "screens/orders/order_values.h"

namespace quelvo::screens::orders {
namespace {

std::string string_of(const json::object& object, std::string_view name) {
  const json::value* found = object.if_contains(name);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

void add_catalog_lines(const json::object& values, const json::array& precios,
                       std::vector<DraftLine>& lines) {
  for (const json::value& entry : precios) {
    if (!entry.is_object()) continue;
    const json::object& product = entry.get_object();
    const std::string id = string_of(product, "id");
    const auto cantidad = domain::read_quantity(catalog_quantity(values, id));
    if (!cantidad) continue;
    lines.push_back({id, string_of(product, "nombre"), *cantidad, product_price(product)});
  }
}

void add_written_lines(const json::object& values, std::vector<DraftLine>& lines) {
  for (const WrittenLine& written : written_lines(values)) {
    const std::string_view detalle = domain::trim(written.producto);
    const auto cantidad = domain::read_quantity(written.cantidad);
    const auto precio = domain::read_money_text(written.precio);
    // A written line needs a name, a readable quantity and a price above zero. A catalog line is
    // kept even when product_price answers 0.
    if (detalle.empty() || !cantidad || !precio || *precio <= 0) continue;
    lines.push_back({"", std::string(detalle), *cantidad, *precio});
  }
}

}  // namespace

std::int64_t product_price(const json::object& product) {
  const json::value* precio = product.if_contains("precio");
  if (!precio) return 0;
  // llround takes halves away from zero, so 1250.5 becomes 1251; a price that gives no number
  // counts as 0.
  return std::llround(domain::number_of(*precio).value_or(0));
}

std::int64_t line_amount(const DraftLine& line) {
  // Rounded per line, before the sum: 1.5 × 333 = 499.5 becomes 500, so two such lines add up to
  // 1000 and not 999.
  return std::llround(line.cantidad * static_cast<double>(line.precio_centavos));
}

OrderDraft order_draft(const json::object& values, const json::array& precios) {
  OrderDraft draft;
  add_catalog_lines(values, precios, draft.lineas);
  add_written_lines(values, draft.lineas);
  for (const DraftLine& line : draft.lineas) {
    draft.bruto += line_amount(line);
    draft.unidades = domain::round_quantity(draft.unidades + line.cantidad);
  }
  const std::string tipo = text_value(values, value::descuento_tipo);
  draft.descuento_check = domain::check_discount(tipo, text_value(values, value::descuento_valor));
  // After a failed check the totals are still computed, with no type and a value of 0; the error
  // itself stays in descuento_check, where check_order_form finds it.
  draft.descuento = draft.descuento_check.error.empty()
                        ? domain::compute_discount(static_cast<double>(draft.bruto), tipo,
                                                   draft.descuento_check.value)
                        : domain::compute_discount(static_cast<double>(draft.bruto), "", 0);
  return draft;
}

}  // namespace quelvo::screens::orders
