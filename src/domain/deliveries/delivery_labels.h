#pragma once
// The words people read for the coded values of deliveries and customers.
#include <string_view>

namespace quelvo::domain {

// "Pagado", "Falta diferencia", "No abonó"; empty for a state that is none of the three.
std::string_view payment_state_label(std::string_view estado);

// "Cuenta corriente" for `cuenta_corriente`; anything else is the usual "Contrarreembolso".
std::string_view payment_mode_label(std::string_view modalidad);

}  // namespace quelvo::domain
