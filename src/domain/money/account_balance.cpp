#include "domain/money/account_balance.h"

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

using Balances = std::array<std::int64_t, kAccountCount>;

// Adds `sign` times the row's amount to its account, when it names one of the four.
void add_to_account(Balances& balances, const store::Row& row, int sign) {
  if (const int cuenta = account_number(row[key::cuenta]); cuenta != 0)
    balances[cuenta - 1] += sign * cents_of(row[key::monto]);
}

}  // namespace

Balances account_balances(RowSource repartos, RowSource movimientos, RowSource compras) {
  Balances balances{};
  repartos.for_each([&](const store::Row& reparto) { add_to_account(balances, reparto, +1); });
  movimientos.for_each(
      [&](const store::Row& movimiento) { add_to_account(balances, movimiento, -1); });
  compras.for_each([&](const store::Row& compra) {
    if (!is_false(compra[key::pagada])) add_to_account(balances, compra, -1);
  });
  return balances;
}

std::int64_t account_balance(int cuenta, RowSource repartos, RowSource movimientos,
                             RowSource compras) {
  if (cuenta < 1 || cuenta > kAccountCount) return 0;
  return account_balances(repartos, movimientos, compras)[cuenta - 1];
}

}  // namespace quelvo::domain
