#pragma once
// What each customer owes: what their deliveries left unpaid at the door, less what they paid
// later. A collection is not limited to the debt, so a debt below 0 is a credit.
#include <cstdint>
#include <string_view>

#include "domain/row_source.h"
#include "domain/text_hash.h"

namespace quelvo::domain {

// Over the customer's deliveries whose result is not `no_realizada` (a partial delivery or a return
// still counts whole), `monto_total` less `monto_cobrado`; less the customer's collections. The
// sources may hold other customers' rows, which are skipped.
std::int64_t customer_debt(std::string_view cliente_id, RowSource entregas, RowSource cobros);

// Every customer's debt in one pass over each table, by customer id; a customer with neither
// deliveries nor collections is absent (and owes 0).
using CustomerDebts = TextMap<std::int64_t>;
CustomerDebts customer_debts(RowSource entregas, RowSource cobros);

// What is owed in all: each customer's debt taken as at least 0, so a credit offsets nothing.
std::int64_t total_owed(const CustomerDebts& debts);

struct CustomerState {
  std::string_view codigo;  // al_dia, cuenta_corriente or debe_diferencia
  std::string_view texto;   // "Al día", "Cuenta corriente" or "Debe una diferencia"
};

// "Al día" without debt; otherwise by the customer's payment mode.
CustomerState customer_state(const store::Row& cliente, std::int64_t debt);

}  // namespace quelvo::domain
