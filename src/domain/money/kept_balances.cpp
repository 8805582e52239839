/*
 * Keeps one running set of balances per table, moved by the rows that enter and leave it, and adds
 * the three sets together on reading.
 */
#include "domain/money/kept_balances.h"

#include <string_view>

namespace quelvo::domain {
namespace {

std::string_view table_name(BalanceTable table) {
  switch (table) {
    case BalanceTable::repartos:
      return "repartos";
    case BalanceTable::movimientos:
      return "movimientos";
    case BalanceTable::compras:
      return "compras";
  }
  return {};
}

}  // namespace

KeptBalances::KeptBalances(store::TableStore& tables) : tables_(tables) {
  for (Share& share : shares_) tables_.table(table_name(share.table())).watch(share);
}

KeptBalances::~KeptBalances() {
  // The shares live inside this object, so they are unregistered before their storage goes away.
  for (Share& share : shares_) tables_.table(table_name(share.table())).unwatch(share);
}

AccountBalances KeptBalances::balances() const {
  AccountBalances sum{};
  for (const Share& share : shares_)
    for (int n = 0; n < kAccountCount; ++n) sum[n] += share.totals()[n];
  return sum;
}

std::int64_t KeptBalances::balance(int cuenta) const {
  // Accounts count from 1 but the array from 0, so the range is checked before indexing.
  if (cuenta < 1 || cuenta > kAccountCount) return 0;
  return balances()[cuenta - 1];
}

}  // namespace quelvo::domain
