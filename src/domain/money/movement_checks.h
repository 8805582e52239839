#pragma once
// Money leaves each account only in the one way its purpose admits: the merchandise account pays
// purchases, the expenses account pays expenses, the delivery and profit accounts admit
// withdrawals.
#include <boost/json/object.hpp>
#include <string_view>

namespace quelvo::domain {

// Whether a movement of kind `pago` or `retiro` may be drawn from the account (1 to 4), by the
// account's purpose in the settings row: empty when allowed, otherwise "La mercadería se anota
// como compra, en su propia cuenta.", "De Gastos solo salen pagos." or "De esta cuenta solo se
// retira.".
std::string_view check_movement_purpose(const boost::json::object& settings, int cuenta,
                                        std::string_view tipo);

// Every check of recording a movement, in order: a day, an account that is the number 1, 2, 3 or
// 4 (not text), a kind `pago` or `retiro`, a whole amount above 0, and the purpose check.
std::string_view check_movement(std::string_view fecha, double cuenta, std::string_view tipo,
                                double monto, const boost::json::object& settings);

}  // namespace quelvo::domain
