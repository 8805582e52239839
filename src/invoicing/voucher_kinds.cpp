/*
 * Holds the fixed tables of voucher kinds, VAT conditions and VAT rates, with the lookups the rest
 * of the invoicing code uses. Searches are linear with exact matches, and the pointers and views
 * they return refer to constant tables that last for the whole program. An unknown key gives a
 * null pointer, an empty result or a general title, so callers need no prior check unless they
 * dereference a pointer.
 */
#include "invoicing/voucher_kinds.h"

#include <algorithm>

namespace quelvo::invoicing {
namespace {

// Entries are filled by position, so their order must follow the struct. The empty code at the end
// of P and X is what makes is_fiscal false for them.
constexpr VoucherKind kKinds[] = {
    {"P", "Presupuesto", "P", false, false,
     "El precio es el importe del presupuesto. No es una factura.", ""},
    {"A", "Factura A", "A", false, true,
     "Para un responsable inscripto. El IVA se informa por separado.", "001"},
    {"B", "Factura B", "B", false, false,
     "Para consumidor final, monotributo o exento. El precio ya incluye el IVA.", "006"},
    {"NCA", "Nota de crédito A", "A", true, true, "Descuenta una Factura A.", "003"},
    {"NCB", "Nota de crédito B", "B", true, false, "Descuenta una Factura B.", "008"},
    {"X", "Remito", "X", false, false, "Acompaña la mercadería. No es una factura.", ""},
};

constexpr VatCondition kConditions[] = {
    {"responsable_inscripto", "Responsable inscripto"},
    {"monotributo", "Monotributo"},
    {"exento", "Exento"},
    {"consumidor_final", "Consumidor final"},
};

constexpr std::string_view kLetterA[] = {"responsable_inscripto"};
// The first entry is the default that default_condition returns, so reordering changes what a B
// voucher starts with.
constexpr std::string_view kLetterB[] = {"consumidor_final", "monotributo", "exento"};

// The number is the rate in hundredths of a percent, 1050 for 10.5%, whereas the id "105" is only
// a key.
constexpr VatRate kRates[] = {
    {"21", "21%", 2100}, {"105", "10,5%", 1050}, {"27", "27%", 2700}, {"0", "0%", 0}};

}  // namespace

const VoucherKind* find_kind(std::string_view tipo) {
  for (const VoucherKind& kind : kKinds)
    if (kind.tipo == tipo) return &kind;
  return nullptr;
}

bool is_fiscal(std::string_view tipo) {
  const VoucherKind* kind = find_kind(tipo);
  return kind != nullptr && !kind->codigo.empty();
}

std::string_view kind_title(std::string_view tipo) {
  const VoucherKind* kind = find_kind(tipo);
  // An unknown type still gets a printable title.
  return kind ? kind->titulo : "Comprobante";
}

std::span<const VatCondition> vat_conditions() { return kConditions; }

std::string_view condition_label(std::string_view id) {
  for (const VatCondition& condition : kConditions)
    if (condition.id == id) return condition.etiqueta;
  return {};
}

std::span<const std::string_view> accepted_conditions(std::string_view tipo) {
  if (tipo == "A" || tipo == "NCA") return kLetterA;
  if (tipo == "B" || tipo == "NCB") return kLetterB;
  // Other types accept no condition at all, so accepts_condition is false for them; check_voucher
  // asks it only about fiscal ones.
  return {};
}

bool accepts_condition(std::string_view tipo, std::string_view condicion) {
  const auto accepted = accepted_conditions(tipo);
  return std::find(accepted.begin(), accepted.end(), condicion) != accepted.end();
}

std::string_view default_condition(std::string_view tipo) {
  const auto accepted = accepted_conditions(tipo);
  // front() on an empty span is undefined, hence the test.
  return accepted.empty() ? std::string_view() : accepted.front();
}

std::string_view invoice_letter_for(std::string_view condicion_iva) {
  // Any other condition gives "B", including empty or unknown text.
  return condicion_iva == "responsable_inscripto" ? "A" : "B";
}

std::span<const VatRate> vat_rates() { return kRates; }

const VatRate* rate_by_id(std::string_view id) {
  for (const VatRate& rate : kRates)
    if (rate.id == id) return &rate;
  return nullptr;
}

const VatRate* rate_by_miles(std::int64_t miles) {
  // Zero is a real rate here, so a null result, not a zero, means the rate is unknown.
  for (const VatRate& rate : kRates)
    if (rate.miles == miles) return &rate;
  return nullptr;
}

std::string_view rate_label(std::int64_t miles) {
  const VatRate* rate = rate_by_miles(miles);
  // A rate outside the table gets an empty label, which sums per rate carry along unchanged.
  return rate ? rate->etiqueta : std::string_view();
}

}  // namespace quelvo::invoicing
