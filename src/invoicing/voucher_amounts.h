#pragma once
// The VAT arithmetic of a voucher: each line's net, VAT and total in its kind's price mode, the
// voucher's sums and its VAT per rate, and a discount spread over the lines.
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvo::invoicing {

struct VoucherLine {
  std::string detalle;
  double cantidad = 0;               // above 0, up to three decimals
  std::int64_t precio_centavos = 0;  // per unit
  std::int64_t miles = 0;            // the line's VAT rate
  std::int64_t neto = 0, iva = 0, total = 0;
  bool whole_price = true;           // false when what was sent had a fraction of a cent
};

struct LineAmounts {
  std::int64_t neto = 0, iva = 0, total = 0;
};

struct VatEntry {
  std::int64_t miles = 0;
  std::string etiqueta;  // empty for a rate outside the list
  std::int64_t monto = 0;
};

struct VoucherAmounts {
  std::vector<VoucherLine> lineas;
  std::int64_t neto = 0, iva = 0, total = 0;
  std::vector<VatEntry> ivas;  // one per rate, in order of first appearance
  std::int64_t subtotal = 0, descuento = 0;
  std::string descuento_tipo;
  double descuento_valor = 0;
};

// Net prices (A, NCA): net = round(Q × U), VAT = round(net × R / 10000). Final prices: total =
// round(Q × U), VAT = round(total × R / (10000 + R)). Halves round toward positive infinity.
LineAmounts line_amounts(double cantidad, std::int64_t precio_centavos, std::int64_t miles,
                         bool net_prices);

// Every line with its amounts, the sums and the VAT per rate; no discount yet.
VoucherAmounts voucher_amounts(std::vector<VoucherLine> lineas, bool net_prices);

// The discount taken on the total (percentage or fixed amount in cents); the lines shrink in
// proportion and the cents lost in rounding go to the last line. Without a discount the amounts
// come back with subtotal = total.
VoucherAmounts apply_discount(VoucherAmounts amounts, std::string_view tipo, double valor);

// The stored forms: `lineas` as records with `precioCentavos`, `ivas` with `monto`.
boost::json::array lines_json(const std::vector<VoucherLine>& lineas);
boost::json::array vat_json(const std::vector<VatEntry>& ivas);
// Lines as a stored voucher or a form sent them (missing amounts read as 0).
std::vector<VoucherLine> lines_of(const boost::json::value& lineas);

}  // namespace quelvo::invoicing
