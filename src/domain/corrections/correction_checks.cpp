/*
 * Decides whether a correction may go ahead, answering with the message to show or with empty
 * text. Most checks list their rules in order of priority and let `first_refusal` pick the first
 * that fails. Only values passed in are examined, so the caller looks up the record and the
 * customer beforehand.
 */
#include "domain/corrections/correction_checks.h"

#include <cmath>
#include <initializer_list>

#include "domain/money/argument_checks.h"
#include "domain/money/customer_checks.h"
#include "domain/money/delivery_check.h"
#include "domain/settings.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

// The list is built before the call, so every rule in it has already run and the order decides
// only which message wins. A rule therefore has to cope with input that an earlier one refuses.
// The answer is a view, so each message must outlive the call.
std::string_view first_refusal(std::initializer_list<std::string_view> refusals) {
  for (const std::string_view refusal : refusals)
    if (!refusal.empty()) return refusal;
  return "";
}

// Only compares the pointer with null, so it can share a list with the other rules when the record
// is absent.
std::string_view check_found(const store::Row* record, std::string_view message) {
  return record == nullptr ? message : "";
}

std::string_view check_date(const boost::json::object& cambios) {
  return check_date_given(text_argument(cambios, "fecha"));
}

std::string_view check_monto(const boost::json::object& cambios) {
  return check_amount(number_argument(cambios, "monto"));
}

}  // namespace

std::string_view check_correction_percentages(const boost::json::object& settings) {
  return sums_to_100(percentages(settings)) ? "" : "Los porcentajes de las cuentas no suman 100%.";
}

std::string_view check_delivery_correction(const store::Row* entrega,
                                           const boost::json::object& cambios, bool cliente_found,
                                           const boost::json::object& settings) {
  if (entrega == nullptr) return "No se encontró la entrega.";
  // Read once because two rules use it: the delivery check and the condition on the percentages.
  const double cobrado = number_argument(cambios, "montoCobrado");
  // The percentages count only when money was collected: with `montoCobrado` at 0, settings that
  // add up to 90 do not block the correction.
  return first_refusal(
      {check_delivery(text_argument(cambios, "descripcion"), number_argument(cambios, "montoTotal"),
                      text_argument(cambios, "estado"), cobrado),
       check_date(cambios), cliente_found ? "" : "No se encontró el cliente.",
       cobrado > 0 ? check_correction_percentages(settings) : ""});
}

std::string_view check_collection_correction(const store::Row* cobro,
                                             const boost::json::object& cambios, bool cliente_found,
                                             const boost::json::object& settings) {
  // Here the percentages are checked unconditionally, unlike for a delivery.
  return first_refusal({check_found(cobro, "No se encontró el pago."), check_date(cambios),
                        check_chosen_customer(text_argument(cambios, "clienteId"), cliente_found),
                        check_monto(cambios), check_correction_percentages(settings)});
}

std::string_view check_movement_correction(const store::Row* movimiento,
                                           const boost::json::object& cambios) {
  return first_refusal({check_found(movimiento, "No se encontró el movimiento."),
                        check_date(cambios), check_monto(cambios)});
}

std::string_view check_purchase_correction(const store::Row* compra,
                                           const boost::json::object& cambios) {
  // The detail is trimmed before the test, so spaces alone count as missing.
  return first_refusal({check_found(compra, "No se encontró la compra."), check_date(cambios),
                        trim(text_argument(cambios, "detalle")).empty() ? "Falta el detalle." : "",
                        check_monto(cambios)});
}

std::string_view check_location(double latitud, double longitud) {
  // The limits themselves are accepted, and a single zero is too: latitude 0 with longitude -50
  // passes, while 0 and 0 is refused. The finite test also turns away NaN.
  const bool readable = std::isfinite(latitud) && std::isfinite(longitud) &&
                        std::fabs(latitud) <= 90 && std::fabs(longitud) <= 180 &&
                        !(latitud == 0 && longitud == 0);
  return readable ? "" : "No se pudo leer la ubicación.";
}

}  // namespace quelvo::domain
