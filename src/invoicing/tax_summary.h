#pragma once
// The VAT of the invoices and credit notes of a period (credit notes subtract), in all and by
// rate. Budgets and delivery notes never count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::invoicing {

struct SalesRow {
  std::string id, fecha, tipo, titulo;
  bool nota = false;
  std::int64_t numero = 0, punto = 0;
  std::string razon;
  std::int64_t neto = 0, iva = 0, total = 0;  // signed
};

struct RateTotal {
  std::int64_t miles = 0;
  std::string etiqueta;
  std::int64_t neto = 0, iva = 0;  // signed
};

struct SalesSummary {
  std::vector<SalesRow> filas;       // the first ones by day, number, title
  std::size_t count = 0;             // every voucher of the period, listed or not
  std::vector<RateTotal> alicuotas;  // those not zero, highest rate first
  std::int64_t neto = 0, iva = 0, total = 0;
  std::size_t facturas = 0, notas = 0;
};

// An empty bound is open; with a bound, a voucher without `fecha` is left out. The totals cover
// the whole period; `filas` holds its first `listed` vouchers, so that a year of them costs a
// screen only the rows it shows.
SalesSummary sales_summary(const domain::RowSource& comprobantes, std::string_view from,
                           std::string_view to, std::size_t listed = SIZE_MAX);

}  // namespace quelvo::invoicing
