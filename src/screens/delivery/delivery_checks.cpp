/*
 * Decides whether the delivery form may go on, answering with the first message that applies or
 * with empty text. The functions change nothing: the handlers in delivery_events.cpp store the
 * message or move the step.
 */
#include "screens/delivery/delivery_checks.h"

#include "domain/text.h"

namespace quelvo::screens {
namespace {

using domain::trim;

std::string_view check_customer(const DeliveryForm& form) {
  if (!form.creando)
    return form.cliente_id.empty() ? "Seleccione un cliente o registre uno nuevo." : "";
  // Trimmed first, so a name made of spaces counts as missing.
  if (trim(form.nombre).empty()) return "Falta el nombre del cliente.";
  if (form.modalidad.empty()) return "Seleccione la modalidad de pago.";
  return "";
}

std::string_view check_amount(const DeliveryFigures& figures) {
  // This test comes first because the next one dereferences the amount.
  if (!figures.amount) return "Revise el monto. Utilice números, por ejemplo 4500 o 4500,50.";
  if (*figures.amount <= 0) return "El monto tiene que ser mayor a cero.";
  if (!figures.discount_error.empty()) return figures.discount_error;
  // Reached with a positive amount and a discount that passed its check, so a total of zero or
  // less can be blamed on the discount.
  if (figures.total <= 0) return "El descuento deja el pedido en cero.";
  return "";
}

}  // namespace

std::string_view check_before_payment(const DeliveryForm& form, const DeliveryFigures& figures) {
  if (form.fecha.empty()) return "Falta la fecha.";
  if (const std::string_view refusal = check_customer(form); !refusal.empty()) return refusal;
  if (trim(form.descripcion).empty()) return "Falta la descripción.";
  return check_amount(figures);
}

std::string_view check_reason_given(const DeliveryForm& form) {
  return trim(form.motivo).empty() ? "Anote por qué no se entregó." : "";
}

std::string_view check_collected(const DeliveryFigures& figures) {
  if (!figures.collected) return "Ingrese el importe cobrado.";
  // Both ends are refused: with a total of 450000 cents, 449999 passes and 450000 does not, since
  // that is a full payment.
  if (*figures.collected <= 0 || *figures.collected >= figures.total)
    return "El importe cobrado tiene que ser mayor a cero y menor que el total. Si pagó el total, "
           "seleccione Pagado.";
  return "";
}

}  // namespace quelvo::screens
