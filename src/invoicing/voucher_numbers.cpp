/*
 * Finds the next number of a voucher kind from its stored rows and the numbering object, and
 * writes numbers as text. Numbers taken from rows pass through one helper that turns an unreadable
 * value into 0, and both texts pad with zeros through another.
 */
#include "invoicing/voucher_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "domain/row_values.h"
#include "invoicing/voucher_kinds.h"

namespace quelvo::invoicing {
namespace {

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kNumero{"numero"};
const store::FieldKey kPuntoVenta{"punto_venta"};

// The width is a minimum: 7 at width 4 gives "0007", while 12345 keeps its five digits.
std::string zero_filled(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

// No number, an infinity or a NaN gives 0; a fraction goes to the nearest whole number, halves
// away from zero.
std::int64_t whole(store::Value value) {
  const auto number = domain::number_of(value);
  return number && std::isfinite(*number) ? static_cast<std::int64_t>(std::llround(*number)) : 0;
}

}  // namespace

std::int64_t next_number(std::string_view tipo, const domain::RowSource& comprobantes,
                         const boost::json::object& numbering) {
  std::int64_t last = 0;
  if (const auto* stored = numbering.if_contains(tipo); stored && tipo != "P")
    last = std::llround(domain::number_of(*stored).value_or(0));
  comprobantes.for_each([&](const store::Row& row) {
    if (row[kTipo].str() == tipo) last = std::max(last, whole(row[kNumero]));
  });
  // With nothing stored `last` is still 0, so a kind starts at 1.
  return last + 1;
}

std::string fiscal_number_text(std::int64_t numero, std::int64_t punto_venta) {
  return zero_filled(punto_venta > 0 ? punto_venta : 1, 4) + "-" + zero_filled(numero, 8);
}

std::string short_number_text(std::int64_t numero) { return "Nro. " + zero_filled(numero, 6); }

std::string voucher_number_text(const store::Row& comprobante, std::int64_t fallback_point) {
  const std::int64_t numero = whole(comprobante[kNumero]);
  if (!is_fiscal(comprobante[kTipo].str())) return short_number_text(numero);
  const std::int64_t punto = whole(comprobante[kPuntoVenta]);
  return fiscal_number_text(numero, punto > 0 ? punto : fallback_point);
}

}  // namespace quelvo::invoicing
