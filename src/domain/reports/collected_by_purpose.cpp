/*
 * Splits the money collected in a period into four purposes. It first gathers the ids of the
 * deliveries and collections of the period that brought in money, then visits the split rows whose
 * origin is among those ids and adds each amount to the total its account feeds. The link from
 * account to purpose is worked out once, before the split rows are read.
 */
#include "domain/reports/collected_by_purpose.h"

#include <array>

#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/settings.h"
#include "domain/text_hash.h"

namespace quelvo::domain {
namespace {

// Ids of the period's origins that collected something; views into the rows, alive for the call.
void add_origins(ViewSet& ids, RowSource rows, const store::FieldKey& amount, std::string_view from,
                 std::string_view to) {
  rows.for_each_between(key::fecha, from, to, [&](const store::Row& row) {
    // An origin that collected 0 is left out, and its split rows with it.
    if (cents_of(row[amount]) > 0) ids.insert(record_id(row));
  });
}

// Split rows from any other kind of origin are refused, even if their origin id is in the set.
bool is_split_of_sale(const store::Row& reparto) {
  const std::string_view tipo = reparto[key::origen_tipo].str();
  return tipo.empty() || tipo == "entrega" || tipo == "cobro";
}

using Totals = std::array<std::int64_t*, kAccountCount>;

// Where each account's money is added, by the account's purpose.
Totals totals_by_account(CollectedByPurpose& collected, const boost::json::object& settings) {
  // The entries point into collected, so that object must stay in place while they are used.
  Totals totals{};
  for (int n = 1; n <= kAccountCount; ++n) {
    const std::string_view purpose = purpose_of_account(settings, n);
    // A purpose other than the three named here falls to gastos, so no entry is left null.
    totals[n - 1] = purpose == "mercaderia" ? &collected.costo
                    : purpose == "reparto"  ? &collected.transporte
                    : purpose == "ganancia" ? &collected.ganancia
                                            : &collected.gastos;
  }
  return totals;
}

}  // namespace

CollectedByPurpose collected_by_purpose(RowSource entregas, RowSource cobros, RowSource repartos,
                                        const boost::json::object& settings, std::string_view from,
                                        std::string_view to) {
  ViewSet origins;
  add_origins(origins, entregas, key::monto_cobrado, from, to);
  add_origins(origins, cobros, key::monto, from, to);
  CollectedByPurpose collected;
  const Totals totals = totals_by_account(collected, settings);
  repartos.for_each_with_text_in(key::origen_id, origins, [&](const store::Row& reparto) {
    // Accounts are numbered from 1 and the array from 0; the number 0 stands for no usable account
    // and must be stopped before the subtraction.
    const int cuenta = account_number(reparto[key::cuenta]);
    if (cuenta != 0 && is_split_of_sale(reparto))
      *totals[cuenta - 1] += cents_of(reparto[key::monto]);
  });
  return collected;
}

}  // namespace quelvo::domain
