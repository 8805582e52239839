/*
 * Adds up the fiscal vouchers of a period in one pass over the source. Each accepted voucher feeds
 * the signed totals, the sums per rate and a bounded heap of the rows to show. Totals come from
 * the voucher's own fields, whereas the rates come from its lines when it has them. Sorting the
 * heap, building the rows and labelling the rates wait until the pass is over.
 */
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

// Missing, non-numeric, infinite or NaN values count as 0; std::llround has no defined result for
// the last two.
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
  // A voucher stored without lines puts its whole net and VAT under the first rate in `ivas`.
  add(rounded(row[kIvas].at(0)[kMiles]), rounded(row[kNeto]), rounded(row[kIva]));
}

// A voucher of the period with what orders it, read from the stored row it keeps alive.
struct Listed {
  store::Row row;
  const VoucherKind* kind;
  // Points into the text of `row`, so it may be used only while that row is held.
  std::string_view fecha;
  std::int64_t numero;
  std::size_t seen;  // table order, for vouchers alike in all the rest
};

bool listed_before(const Listed& a, const Listed& b) {
  if (a.fecha != b.fecha) return a.fecha < b.fecha;
  if (a.numero != b.numero) return a.numero < b.numero;
  if (a.kind->titulo != b.kind->titulo)
    return domain::spanish_before(a.kind->titulo, b.kind->titulo);
  // Heap sorting isn't stable; this last comparison makes the order of otherwise equal vouchers
  // predictable.
  return a.seen < b.seen;
}

SalesRow sales_row(const Listed& listed) {
  const store::Row& row = listed.row;
  // Stored amounts of a credit note are turned negative here, by the same rule the totals use.
  const int sign = listed.kind->nota ? -1 : 1;
  return {std::string(domain::record_id(row)),
          std::string(listed.fecha),
          std::string(row[kTipo].str()),
          std::string(listed.kind->titulo),
          listed.kind->nota,
          listed.numero,
          rounded(row[kPuntoVenta]),
          std::string(row[kRazonSocial].str()),
          sign * rounded(row[kNeto]),
          sign * rounded(row[kIva]),
          sign * rounded(row[kTotal])};
}

}  // namespace

SalesSummary sales_summary(const domain::RowSource& comprobantes, std::string_view from,
                           std::string_view to, std::size_t listed) {
  SalesSummary summary;
  std::map<std::int64_t, RateTotal> rates;
  // Only the first `listed` in order are kept, in a heap whose top is the last of them: a year of
  // vouchers is never gathered whole, and no large block is allocated per render.
  std::vector<Listed> first;
  // With the default SIZE_MAX the sum wraps to 0, so nothing is reserved and the vector grows as
  // needed.
  first.reserve(listed + 1);
  // The row is taken (and kept alive) only once the voucher is among the first.
  const auto keep_if_among_first = [&](const store::Row& row, Listed candidate) {
    // With `listed` at 2 and days 03 and 05 held, a voucher of day 04 replaces the 05 on top,
    // while one of day 06 is passed over.
    if (first.size() < listed) {
      candidate.row = row;
      first.push_back(std::move(candidate));
      std::push_heap(first.begin(), first.end(), listed_before);
    } else if (listed > 0 && listed_before(candidate, first.front())) {
      // pop_heap moves the last voucher in order to the back, where it is overwritten; push_heap
      // then restores the heap.
      std::pop_heap(first.begin(), first.end(), listed_before);
      candidate.row = row;
      first.back() = std::move(candidate);
      std::push_heap(first.begin(), first.end(), listed_before);
    }
  };
  comprobantes.for_each([&](const store::Row& row) {
    const std::string_view tipo = row[kTipo].str();
    const VoucherKind* kind = find_kind(tipo);
    // Budgets and delivery notes stop here, as do types missing from the table.
    if (kind == nullptr || !is_fiscal(tipo)) return;
    const std::string_view fecha = row[kFecha].str();
    if (!domain::in_period(fecha, from, to)) return;
    const int sign = kind->nota ? -1 : 1;
    summary.neto += sign * rounded(row[kNeto]);
    summary.iva += sign * rounded(row[kIva]);
    summary.total += sign * rounded(row[kTotal]);
    (kind->nota ? summary.notas : summary.facturas) += 1;
    add_rates(rates, row, sign);
    // The count before its increment serves as the table position that settles ties.
    keep_if_among_first(row, {{}, kind, fecha, rounded(row[kNumero]), summary.count});
    ++summary.count;
  });
  std::sort_heap(first.begin(), first.end(), listed_before);
  summary.filas.reserve(first.size());
  for (const Listed& voucher : first) summary.filas.push_back(sales_row(voucher));
  // The map runs from low to high rate, so walking it backwards gives the highest first.
  for (auto it = rates.rbegin(); it != rates.rend(); ++it) {
    // A rate drops out when invoices and credit notes cancel; a 0% rate with some net stays.
    if (it->second.neto == 0 && it->second.iva == 0) continue;
    it->second.etiqueta = std::string(rate_label(it->first));
    summary.alicuotas.push_back(it->second);
  }
  return summary;
}

}  // namespace quelvo::invoicing
