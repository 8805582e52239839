/*
 * Rounds only the VAT and gets the net by subtraction, so the two add up to the amount paid.
 */
#include "domain/money/vat.h"

#include <algorithm>

#include "domain/decimal.h"
#include "domain/money/rounding.h"

namespace quelvo::domain {

std::int64_t net_of_gross(std::int64_t gross, std::int64_t rate) {
  const __int128 base = 10000 + static_cast<__int128>(rate);
  if (base <= 0) return gross;
  // 12100 at 2100 holds 12100 × 2100 / 12100 = 2100 of VAT, leaving 10000 net.
  return gross - rounded_quotient(static_cast<__int128>(gross) * rate, base);
}

PurchaseVat purchase_vat_split(double monto, bool con_iva, std::int64_t miles) {
  PurchaseVat split;
  // An amount to_whole cannot convert counts as 0.
  split.monto = std::max<std::int64_t>(to_whole(monto).value_or(0), 0);
  split.neto = split.monto;
  if (!con_iva || miles == 0) return split;
  split.neto = net_of_gross(split.monto, miles);
  split.iva = split.monto - split.neto;
  split.miles = miles;
  split.con_iva = true;
  return split;
}

}  // namespace quelvo::domain
