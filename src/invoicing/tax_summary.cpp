#include "invoicing/tax_summary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "domain/days.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"
#include "invoicing/voucher_kinds.h"

namespace quelvo::invoicing {
namespace {

const store::FieldKey kTipo{"tipo"};
const store::FieldKey kFecha{"fecha"};
const store::FieldKey kNumero{"numero"};
const store::FieldKey kPuntoVenta{"punto_venta"};
const store::FieldKey kRazonSocial{"razon_social"};
const store::FieldKey kNeto{"neto"};
const store::FieldKey kIva{"iva"};
const store::FieldKey kTotal{"total"};
const store::FieldKey kLineas{"lineas"};
const store::FieldKey kIvas{"ivas"};
const store::FieldKey kMiles{"miles"};

std::int64_t rounded(store::Value value) {
  const auto number = domain::number_of(value);
  return number && std::isfinite(*number) ? std::llround(*number) : 0;
}

void add_rates(std::map<std::int64_t, RateTotal>& rates, const store::Row& row, int sign) {
  const store::Value lineas = row[kLineas];
  const auto add = [&](std::int64_t miles, std::int64_t neto, std::int64_t iva) {
    RateTotal& entry = rates[miles];
    entry.miles = miles;
    entry.neto += sign * neto;
    entry.iva += sign * iva;
  };
  if (lineas.size() > 0) {
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      const store::Value line = lineas.at(i);
      add(rounded(line[kMiles]), rounded(line[kNeto]), rounded(line[kIva]));
    }
    return;
  }
  add(rounded(row[kIvas].at(0)[kMiles]), rounded(row[kNeto]), rounded(row[kIva]));
}

}  // namespace

SalesSummary sales_summary(const domain::RowSource& comprobantes, std::string_view from,
                           std::string_view to) {
  SalesSummary summary;
  std::map<std::int64_t, RateTotal> rates;
  comprobantes.for_each([&](const store::Row& row) {
    const std::string_view tipo = row[kTipo].str();
    const VoucherKind* kind = find_kind(tipo);
    if (kind == nullptr || !is_fiscal(tipo)) return;
    if (!domain::in_period(row[kFecha].str(), from, to)) return;
    const int sign = kind->nota ? -1 : 1;
    summary.filas.push_back({std::string(domain::record_id(row)), std::string(row[kFecha].str()),
                             std::string(tipo), std::string(kind->titulo), kind->nota,
                             rounded(row[kNumero]), rounded(row[kPuntoVenta]),
                             std::string(row[kRazonSocial].str()), sign * rounded(row[kNeto]),
                             sign * rounded(row[kIva]), sign * rounded(row[kTotal])});
    add_rates(rates, row, sign);
  });
  std::stable_sort(summary.filas.begin(), summary.filas.end(),
                   [](const SalesRow& a, const SalesRow& b) {
                     if (a.fecha != b.fecha) return a.fecha < b.fecha;
                     if (a.numero != b.numero) return a.numero < b.numero;
                     return domain::spanish_before(a.titulo, b.titulo);
                   });
  for (const SalesRow& row : summary.filas) {
    summary.neto += row.neto;
    summary.iva += row.iva;
    summary.total += row.total;
    (row.nota ? summary.notas : summary.facturas) += 1;
  }
  for (auto it = rates.rbegin(); it != rates.rend(); ++it) {
    if (it->second.neto == 0 && it->second.iva == 0) continue;
    it->second.etiqueta = std::string(rate_label(it->first));
    summary.alicuotas.push_back(it->second);
  }
  return summary;
}

}  // namespace quelvo::invoicing
