/*
 * Works out debts from deliveries and later collections, for one customer or for all at once. Both
 * ways weigh a delivery through left_unpaid, so they agree on the same rows. Nothing is clamped
 * while summing; total_owed and customer_state decide what a credit means.
 */
#include "domain/money/customer_debt.h"

#include <algorithm>

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

// What a delivery adds to its customer's debt.
std::int64_t left_unpaid(const store::Row& entrega) {
  if (entrega[key::resultado].str() == "no_realizada") return 0;
  return cents_of(entrega[key::monto_total]) - cents_of(entrega[key::monto_cobrado]);
}

}  // namespace

std::int64_t customer_debt(std::string_view cliente_id, RowSource entregas, RowSource cobros) {
  std::int64_t debt = 0;
  entregas.for_each([&](const store::Row& entrega) {
    // A delivery of 1000 with 400 collected adds 600, and a later collection of 250 brings the
    // debt to 350.
    if (entrega[key::cliente_id].str() == cliente_id) debt += left_unpaid(entrega);
  });
  cobros.for_each([&](const store::Row& cobro) {
    if (cobro[key::cliente_id].str() == cliente_id) debt -= cents_of(cobro[key::monto]);
  });
  return debt;
}

CustomerDebts customer_debts(RowSource entregas, RowSource cobros) {
  CustomerDebts debts;
  auto debt_of = [&debts](const store::Row& row) -> std::int64_t& {
    const std::string_view id = row[key::cliente_id].str();
    const auto known = debts.find(id);
    // Looks up by view first, so an id is copied into a string only when it is new. Even a
    // delivery that weighs 0 creates an entry.
    return known != debts.end() ? known->second : debts.emplace(std::string(id), 0).first->second;
  };
  entregas.for_each([&](const store::Row& entrega) { debt_of(entrega) += left_unpaid(entrega); });
  cobros.for_each([&](const store::Row& cobro) { debt_of(cobro) -= cents_of(cobro[key::monto]); });
  return debts;
}

std::int64_t total_owed(const CustomerDebts& debts) {
  std::int64_t owed = 0;
  // Debts of 500 and -200 give 500, not 300.
  for (const auto& [id, debt] : debts) owed += std::max<std::int64_t>(debt, 0);
  return owed;
}

CustomerState customer_state(const store::Row& cliente, std::int64_t debt) {
  // A credit counts as up to date too, whatever the payment mode.
  if (debt <= 0) return {"al_dia", "Al día"};
  if (cliente[key::modalidad].str() == "cuenta_corriente")
    return {"cuenta_corriente", "Cuenta corriente"};
  return {"debe_diferencia", "Debe una diferencia"};
}

}  // namespace quelvo::domain
