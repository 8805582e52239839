/*
 * Checks a movement before it is confirmed, stopping at the first refusal, and names its type.
 */
#include "screens/accounts/movement_values.h"

namespace quelvo::screens {

std::string review_movement(int cuenta, std::string_view tipo, std::optional<std::int64_t> amount) {
  if (cuenta < 1 || cuenta > 4) return "Seleccione una cuenta.";
  // An empty type ends here too, as with an account meant for purchases.
  if (tipo != "pago" && tipo != "retiro")
    return "Esta cuenta no admite movimientos desde esta pantalla.";
  if (!amount || *amount <= 0) return "El monto tiene que ser mayor a cero.";
  return {};
}

std::string_view movement_label(std::string_view tipo) {
  return tipo == "pago" ? "Pago" : "Retiro";
}

}  // namespace quelvo::screens
