/*
 * Computes voucher amounts in whole cents. voucher_amounts prices each line and sums the results;
 * apply_discount then takes that outcome, shrinks the lines and sums them again, so the voucher's
 * totals are the sums of its lines. Throughout, a line's net plus its VAT equals its total. The
 * JSON functions write lines and VAT entries for storage and read lines back without throwing on
 * wrong shapes.
 */
#include "invoicing/voucher_amounts.h"

#include <cmath>

#include "domain/money/discount.h"
#include "domain/money/rounding.h"
#include "domain/row_values.h"
#include "invoicing/voucher_kinds.h"

namespace quelvo::invoicing {
namespace {

using domain::rounded_quotient;

// Quantities carry at most three decimals, so Q × U is exact as thousandths.
std::int64_t quantity_times_price(double cantidad, std::int64_t precio) {
  // 2.5 units at 1999 cents: 2500 × 1999 / 1000 = 4997.5, which rounds to 4998. The 128-bit
  // product keeps large quantities and prices from overflowing.
  const std::int64_t thousandths = std::llround(cantidad * 1000);
  return rounded_quotient(static_cast<__int128>(thousandths) * precio, 1000);
}

void add_to_rate(std::vector<VatEntry>& ivas, std::int64_t miles, std::int64_t monto) {
  for (VatEntry& entry : ivas)
    if (entry.miles == miles) {
      entry.monto += monto;
      return;
    }
  ivas.push_back({miles, std::string(rate_label(miles)), monto});
}

void sum_lines(VoucherAmounts& amounts) {
  // Starts from zero so that it can run again after a discount without counting lines twice.
  amounts.neto = amounts.iva = amounts.total = 0;
  amounts.ivas.clear();
  for (const VoucherLine& line : amounts.lineas) {
    amounts.neto += line.neto;
    amounts.iva += line.iva;
    amounts.total += line.total;
    add_to_rate(amounts.ivas, line.miles, line.iva);
  }
}

// A missing or non-numeric value gives 0, and a fraction is rounded to the nearest whole number.
std::int64_t whole_of(const boost::json::object& line, std::string_view key) {
  const auto* value = line.if_contains(key);
  if (value == nullptr) return 0;
  return std::llround(domain::number_of(*value).value_or(0));
}

}  // namespace

LineAmounts line_amounts(double cantidad, std::int64_t precio_centavos, std::int64_t miles,
                         bool net_prices) {
  const std::int64_t amount = quantity_times_price(cantidad, precio_centavos);
  if (net_prices) {
    // A net amount of 10000 at 2100 gives VAT 2100 and total 12100.
    const std::int64_t iva = rounded_quotient(static_cast<__int128>(amount) * miles, 10000);
    return {amount, iva, amount + iva};
  }
  // The price already holds the VAT: 12100 × 2100 / 12100 = 2100. The net is what remains, 10000,
  // so rounding can't separate the parts from the total.
  const std::int64_t iva = rounded_quotient(static_cast<__int128>(amount) * miles, 10000 + miles);
  return {amount - iva, iva, amount};
}

VoucherAmounts voucher_amounts(std::vector<VoucherLine> lineas, bool net_prices) {
  VoucherAmounts amounts;
  amounts.lineas = std::move(lineas);
  // Amounts already on the lines are overwritten; only quantity, price and rate count.
  for (VoucherLine& line : amounts.lineas) {
    const LineAmounts computed =
        line_amounts(line.cantidad, line.precio_centavos, line.miles, net_prices);
    line.neto = computed.neto;
    line.iva = computed.iva;
    line.total = computed.total;
  }
  sum_lines(amounts);
  amounts.subtotal = amounts.total;
  return amounts;
}

VoucherAmounts apply_discount(VoucherAmounts amounts, std::string_view tipo, double valor) {
  const domain::Discount discount =
      domain::compute_discount(static_cast<double>(amounts.total), tipo, valor);
  // Also keeps a total of zero from becoming the divisor below.
  if (discount.descuento <= 0 || amounts.total <= 0) {
    amounts.subtotal = amounts.total;
    amounts.descuento = 0;
    amounts.descuento_tipo.clear();
    amounts.descuento_valor = 0;
    return amounts;
  }
  // Kept aside because sum_lines replaces the total, while `subtotal` still needs the one before
  // the discount.
  const std::int64_t old_total = amounts.total;
  const std::int64_t new_total = discount.total;
  std::int64_t spread = 0;
  for (VoucherLine& line : amounts.lineas) {
    line.total = rounded_quotient(static_cast<__int128>(line.total) * new_total, old_total);
    line.neto = rounded_quotient(static_cast<__int128>(line.neto) * new_total, old_total);
    // VAT is the difference, not a third rounding, so the three amounts of the line still agree.
    line.iva = line.total - line.neto;
    spread += line.total;
  }
  if (!amounts.lineas.empty()) {
    // Three lines of 100 brought down from 300 to 200 become 67 each, 201 in all, so the last one
    // gets -1 and ends at 66. Net moves by the same cents, which leaves that line's VAT as it was.
    amounts.lineas.back().total += new_total - spread;
    amounts.lineas.back().neto += new_total - spread;
  }
  sum_lines(amounts);
  amounts.subtotal = old_total;
  amounts.descuento = discount.descuento;
  amounts.descuento_tipo = std::string(tipo);
  amounts.descuento_valor = valor;
  return amounts;
}

// The keys must match those lines_of reads. `whole_price` isn't stored; it is worked out again
// from the price.
boost::json::array lines_json(const std::vector<VoucherLine>& lineas) {
  boost::json::array out;
  for (const VoucherLine& line : lineas)
    out.push_back({{"detalle", line.detalle},
                   {"cantidad", domain::json_number(line.cantidad)},
                   {"precioCentavos", line.precio_centavos},
                   {"miles", line.miles},
                   {"neto", line.neto},
                   {"iva", line.iva},
                   {"total", line.total}});
  return out;
}

boost::json::array vat_json(const std::vector<VatEntry>& ivas) {
  boost::json::array out;
  for (const VatEntry& entry : ivas)
    out.push_back({{"miles", entry.miles}, {"etiqueta", entry.etiqueta}, {"monto", entry.monto}});
  return out;
}

std::vector<VoucherLine> lines_of(const boost::json::value& lineas) {
  std::vector<VoucherLine> out;
  // Anything but an array gives no lines, and elements that aren't objects are skipped.
  const boost::json::array* array = lineas.if_array();
  if (array == nullptr) return out;
  for (const boost::json::value& value : *array) {
    const boost::json::object* line = value.if_object();
    if (line == nullptr) continue;
    VoucherLine read;
    if (const auto* detalle = line->if_contains("detalle"); detalle && detalle->is_string())
      read.detalle = std::string(detalle->get_string());
    if (const auto* cantidad = line->if_contains("cantidad"))
      read.cantidad = domain::number_of(*cantidad).value_or(0);
    read.precio_centavos = whole_of(*line, "precioCentavos");
    // 199.5 is read as 200 cents, and this flag remembers the lost fraction so that check_line can
    // refuse the price.
    if (const auto* precio = line->if_contains("precioCentavos")) {
      const double sent = domain::number_of(*precio).value_or(0);
      read.whole_price = std::floor(sent) == sent;
    }
    read.miles = whole_of(*line, "miles");
    read.neto = whole_of(*line, "neto");
    read.iva = whole_of(*line, "iva");
    read.total = whole_of(*line, "total");
    out.push_back(std::move(read));
  }
  return out;
}

}  // namespace quelvo::invoicing
