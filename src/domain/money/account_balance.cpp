/*
 * Sums the treasury accounts from three tables, with one weighing rule for all of them.
 * account_balances starts from zero and passes every row to add_to_balances, which a caller can
 * also use alone to apply or take back a single row.
 */
#include "domain/money/account_balance.h"

#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {

void add_to_balances(AccountBalances& balances, BalanceTable table, const store::Row& row,
                     int times) {
  if (table == BalanceTable::compras && is_false(row[key::pagada])) return;
  const int sign = table == BalanceTable::repartos ? +1 : -1;
  // Accounts count from 1 and the array from 0. A movement of 300 on account 2 takes 300 from
  // balances[1], and with `times` at -1 gives it back.
  if (const int cuenta = account_number(row[key::cuenta]); cuenta != 0)
    balances[cuenta - 1] += sign * times * cents_of(row[key::monto]);
}

AccountBalances account_balances(RowSource repartos, RowSource movimientos, RowSource compras) {
  AccountBalances balances{};
  const auto add_all = [&](RowSource rows, BalanceTable table) {
    rows.for_each([&](const store::Row& row) { add_to_balances(balances, table, row, 1); });
  };
  add_all(repartos, BalanceTable::repartos);
  add_all(movimientos, BalanceTable::movimientos);
  add_all(compras, BalanceTable::compras);
  return balances;
}

std::int64_t account_balance(int cuenta, RowSource repartos, RowSource movimientos,
                             RowSource compras) {
  // Checked before the lookup, since any other number would index outside the array.
  if (cuenta < 1 || cuenta > kAccountCount) return 0;
  return account_balances(repartos, movimientos, compras)[cuenta - 1];
}

}  // namespace quelvo::domain
