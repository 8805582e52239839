/*
 * Checks a voucher draft from its heading down to its lines and returns the message for the first
 * rule it breaks. The messages are string literals, so the returned view outlives the draft. Later
 * rules lean on earlier ones, which makes the order part of the behaviour.
 */
#include "invoicing/voucher_check.h"

#include "domain/cuit.h"
#include "domain/text.h"
#include "invoicing/voucher_kinds.h"

namespace quelvo::invoicing {
namespace {

std::string_view check_line(std::string_view tipo, const VoucherLine& line) {
  if (domain::trim(line.detalle).empty()) return "Falta la descripción de un ítem.";
  // Written as a negation so that NaN is refused too.
  if (!(line.cantidad > 0)) return "La cantidad tiene que ser mayor a cero.";
  if (!line.whole_price || line.precio_centavos <= 0)
    return "El precio tiene que ser mayor a cero.";
  if (!is_fiscal(tipo) && line.miles != 0) return "Este documento no lleva IVA.";
  if (is_fiscal(tipo) && rate_by_miles(line.miles) == nullptr) return "Seleccione el IVA del ítem.";
  return {};
}

}  // namespace

std::string_view check_voucher(const VoucherDraft& draft) {
  if (find_kind(draft.tipo) == nullptr) return "Seleccione el tipo de comprobante.";
  if (draft.fecha.empty()) return "Falta la fecha.";
  if (domain::trim(draft.razon_social).empty()) return "Falta el nombre o la razón social.";
  const bool fiscal = is_fiscal(draft.tipo);
  if (fiscal && !accepts_condition(draft.tipo, draft.condicion))
    return "Esa condición de IVA no corresponde a este comprobante.";
  const std::string digits = domain::digits_only(draft.cuit);
  // Only a final consumer may leave the CUIT out of a fiscal voucher.
  if (fiscal && draft.condicion != "consumidor_final" && digits.empty()) return "Falta el CUIT.";
  // Digits typed on a budget or delivery note are checked as well.
  if (!digits.empty() && !domain::is_valid_cuit(digits)) return "El CUIT no es válido.";
  if (draft.lineas.empty()) return "Ingrese al menos un ítem.";
  for (const VoucherLine& line : draft.lineas)
    if (auto problem = check_line(draft.tipo, line); !problem.empty()) return problem;
  return {};
}

}  // namespace quelvo::invoicing
