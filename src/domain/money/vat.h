#pragma once
// The VAT contained in a purchase. Purchases are recorded at what was paid, VAT included; when
// the VAT is to be reported, the amount is split into net and VAT at the rate of the invoice.
#include <cstdint>

namespace quelvo::domain {

// Rates in hundredths of a percent: 2100 is 21 %, 1050 is 10.5 %, 2700 is 27 %.
inline constexpr std::int64_t kStandardVatRate = 2100;

// The net amount inside a gross amount: gross − round(gross × rate / (10000 + rate)). A rate of
// -100 % or less has no meaning and leaves the gross amount whole.
std::int64_t net_of_gross(std::int64_t gross, std::int64_t rate = kStandardVatRate);

struct PurchaseVat {
  std::int64_t monto = 0;
  std::int64_t neto = 0;
  std::int64_t iva = 0;
  std::int64_t miles = 0;
  bool con_iva = false;
};

// The amount rounded to cents (at least 0) and split at the rate; without VAT or at a rate of 0 it
// is all net, at rate 0.
PurchaseVat purchase_vat_split(double monto, bool con_iva, std::int64_t miles = kStandardVatRate);

}  // namespace quelvo::domain
