/*
 * Decides whether money may be drawn from an account, first by the form of each argument and then
 * by the purpose the settings give the account. The first refusal is returned and an empty text
 * means allowed.
 */
#include "domain/money/movement_checks.h"

#include "domain/money/argument_checks.h"
#include "domain/settings.h"

namespace quelvo::domain {
namespace {

std::string_view check_account_chosen(double cuenta) {
  // Comparing the number itself refuses 1.5 and NaN, which a cast to int would hide or mishandle.
  for (int n = 1; n <= kAccountCount; ++n)
    if (cuenta == n) return "";
  return "Seleccione una cuenta.";
}

std::string_view check_kind(std::string_view tipo) {
  return tipo == "pago" || tipo == "retiro" ? "" : "Seleccione si es un pago o un retiro.";
}

}  // namespace

std::string_view check_movement_purpose(const boost::json::object& settings, int cuenta,
                                        std::string_view tipo) {
  const std::string_view purpose = purpose_of_account(settings, cuenta);
  if (purpose == "mercaderia") return "La mercadería se anota como compra, en su propia cuenta.";
  if (purpose == "gastos" && tipo != "pago") return "De Gastos solo salen pagos.";
  if ((purpose == "reparto" || purpose == "ganancia") && tipo != "retiro")
    return "De esta cuenta solo se retira.";
  // An account with none of these purposes admits either kind.
  return "";
}

std::string_view check_movement(std::string_view fecha, double cuenta, std::string_view tipo,
                                double monto, const boost::json::object& settings) {
  for (const std::string_view refusal : {check_date_given(fecha), check_account_chosen(cuenta),
                                         check_kind(tipo), check_amount(monto)})
    if (!refusal.empty()) return refusal;
  // The cast is exact because check_account_chosen has already accepted the account.
  return check_movement_purpose(settings, static_cast<int>(cuenta), tipo);
}

}  // namespace quelvo::domain
