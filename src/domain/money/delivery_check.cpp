/*
 * Refuses a delivery whose description, amounts and payment state disagree, answering with the
 * message of the first broken rule or an empty text when it passes. check_delivery settles the
 * description and the total, then leaves the collected amount to check_collected. The percentages
 * and the result have checks of their own, which the caller must run separately. A raw result goes
 * through delivery_result first, because check_delivery_result compares it with the known names as
 * they stand.
 */
#include "domain/money/delivery_check.h"

#include <algorithm>

#include "domain/money/argument_checks.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

// Comparisons with NaN fail, so a collected amount that is not a number never agrees.
std::string_view check_collected(std::string_view state, double total, double collected) {
  // Equality is exact, with no tolerance: a total of 5000 and 4999 collected is refused.
  if (state == "pagado") return collected == total ? "" : "Si está pagado, se cobra el total.";
  if (state == "no_abono") return collected == 0 ? "" : "Si no abonó, lo cobrado queda en cero.";
  // A part collected must be whole cents too: its split rows hold exactly what it says.
  if (state == "falta_diferencia")
    return is_whole_cents(collected) && collected > 0 && collected < total
               ? ""
               : "Lo cobrado tiene que ser mayor a cero y menor que el total.";
  return "Seleccione si pagó, si falta una diferencia o si no abonó.";
}

}  // namespace

std::string_view check_delivery(std::string_view description, double total,
                                std::string_view payment_state, double collected) {
  if (trim(description).empty()) return "Falta la descripción.";
  // Runs before the payment state, so the collected amount is compared with a total already
  // accepted.
  if (const auto refusal = check_amount(total); !refusal.empty()) return refusal;
  return check_collected(payment_state, total, collected);
}

std::string_view check_delivery_percentages(double collected, const boost::json::object& settings) {
  return collected > 0 ? check_split_percentages(settings) : "";
}

std::string_view delivery_result(std::string_view resultado) {
  const auto known = std::find(kDeliveryResults.begin(), kDeliveryResults.end(), resultado);
  // Both branches view constant text, so the answer stays valid after the argument's text is gone.
  return known == kDeliveryResults.end() ? "completa" : *known;
}

std::string_view check_delivery_result(std::string_view result, double collected,
                                       std::string_view motivo) {
  if (result == "no_realizada" && collected != 0)
    return "Si no se entregó, lo cobrado queda en cero.";
  if (result != "completa" && trim(motivo).empty())
    return "Anote el motivo de la diferencia, la devolución o la entrega que no se hizo.";
  return "";
}

}  // namespace quelvo::domain
