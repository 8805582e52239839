#pragma once
// What each treasury account holds: every share split into it, less what was drawn from it.
#include <array>
#include <cstdint>

#include "domain/row_source.h"
#include "domain/settings.h"

namespace quelvo::domain {

using AccountBalances = std::array<std::int64_t, kAccountCount>;

// The tables whose rows move the balances.
enum class BalanceTable { repartos, movimientos, compras };

// Adds `times` the row's weight on the balances (−1 takes it back): a split row adds its amount
// to its account, a movement takes its amount from it, and so does a purchase unless it is unpaid
// (`pagada` exactly false). A row that names none of the four accounts weighs nothing.
void add_to_balances(AccountBalances& balances, BalanceTable table, const store::Row& row,
                     int times);

// The four balances in one pass over each table. Balances may go below 0.
AccountBalances account_balances(RowSource repartos, RowSource movimientos, RowSource compras);

// The balance of account 1 to 4 (0 for any other number).
std::int64_t account_balance(int cuenta, RowSource repartos, RowSource movimientos,
                             RowSource compras);

}  // namespace quelvo::domain
