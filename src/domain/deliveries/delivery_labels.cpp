/*
 * Maps coded values to fixed Spanish labels; the views point at string literals, so they stay
 * valid for the whole run of the program.
 */
#include "domain/deliveries/delivery_labels.h"

namespace quelvo::domain {

std::string_view payment_state_label(std::string_view estado) {
  if (estado == "pagado") return "Pagado";
  if (estado == "falta_diferencia") return "Falta diferencia";
  if (estado == "no_abono") return "No abonó";
  return "";
}

std::string_view payment_mode_label(std::string_view modalidad) {
  return modalidad == "cuenta_corriente" ? "Cuenta corriente" : "Contrarreembolso";
}

}  // namespace quelvo::domain
