#pragma once
// What each treasury account holds: every share split into it, less what was drawn from it.
#include <array>
#include <cstdint>

#include "domain/row_source.h"
#include "domain/settings.h"

namespace quelvo::domain {

// The four balances in one pass over each table: split rows of the account, less its movements,
// less its purchases unless they are unpaid (`pagada` exactly false). Balances may go below 0.
std::array<std::int64_t, kAccountCount> account_balances(RowSource repartos, RowSource movimientos,
                                                         RowSource compras);

// The balance of account 1 to 4 (0 for any other number).
std::int64_t account_balance(int cuenta, RowSource repartos, RowSource movimientos,
                             RowSource compras);

}  // namespace quelvo::domain
