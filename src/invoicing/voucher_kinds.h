#pragma once
// The six kinds of voucher, the receiver's VAT conditions and the VAT rates offered on a line.
#include <cstdint>
#include <span>
#include <string_view>

namespace quelvo::invoicing {

struct VoucherKind {
  std::string_view tipo;
  std::string_view titulo;
  std::string_view letra;
  bool nota = false;        // a credit note, which discounts an invoice of its letter
  bool net_prices = false;  // prices typed without VAT (A, NCA) rather than with it
  std::string_view ayuda;
  std::string_view codigo;  // ARCA's voucher type code; empty for internal papers
};

// Nothing for a kind outside the six.
const VoucherKind* find_kind(std::string_view tipo);
// A, B, NCA and NCB: the kinds ARCA authorises.
bool is_fiscal(std::string_view tipo);
// "Comprobante" for a kind outside the six.
std::string_view kind_title(std::string_view tipo);

struct VatCondition {
  std::string_view id;
  std::string_view etiqueta;
};
std::span<const VatCondition> vat_conditions();
// Empty for a condition outside the four.
std::string_view condition_label(std::string_view id);
// What a kind accepts: none for P and X (not asked), only responsable_inscripto for A and NCA, and
// consumidor_final (the default), monotributo and exento for B and NCB.
std::span<const std::string_view> accepted_conditions(std::string_view tipo);
bool accepts_condition(std::string_view tipo, std::string_view condicion);
// The first accepted condition, or empty.
std::string_view default_condition(std::string_view tipo);
// A for a responsable inscripto, B for everyone else.
std::string_view invoice_letter_for(std::string_view condicion_iva);

struct VatRate {
  std::string_view id;
  std::string_view etiqueta;
  std::int64_t miles;  // hundredths of a percent: 2100 is 21 %
};
// 21 %, 10,5 %, 27 % and 0 %, in the order offered.
std::span<const VatRate> vat_rates();
const VatRate* rate_by_id(std::string_view id);
const VatRate* rate_by_miles(std::int64_t miles);
// Empty for a rate outside the list.
std::string_view rate_label(std::int64_t miles);

}  // namespace quelvo::invoicing
