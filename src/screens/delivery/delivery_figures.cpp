/*
 * Works out the amounts of the delivery from the texts typed in the form. figures_of reads the
 * amount, checks and applies the discount, and then derives what the payment state collects. It
 * keeps nothing, so the view, the checks and the save get the same figures from the same form.
 */
#include "screens/delivery/delivery_figures.h"

#include "domain/money.h"
#include "domain/money/discount.h"

namespace quelvo::screens {
namespace {

std::int64_t collected_by_state(std::string_view estado, const DeliveryFigures& figures) {
  if (estado == "pagado") return figures.total;
  // The typed part counts in this state alone, so text left in "cobrado" adds nothing once the
  // delivery is marked "pagado" or "no_abono".
  if (estado == "falta_diferencia") return figures.collected.value_or(0);
  return 0;
}

}  // namespace

DeliveryFigures figures_of(const DeliveryForm& form) {
  DeliveryFigures figures;
  figures.amount = domain::read_money_text(form.monto);
  const domain::DiscountCheck check =
      domain::check_discount(form.descuento_tipo, form.descuento_valor);
  figures.discount_error = check.error;
  // A discount that does not pass its check is no discount at all until it is corrected.
  const domain::Discount discount =
      check.error.empty()
          ? domain::compute_discount(static_cast<double>(figures.amount.value_or(0)),
                                     form.descuento_tipo, check.value)
          : domain::compute_discount(static_cast<double>(figures.amount.value_or(0)), "", 0);
  figures.subtotal = discount.subtotal;
  figures.discount = discount.descuento;
  figures.total = discount.total;
  figures.collected = domain::read_money_text(form.cobrado);
  // Comes last because it reads the total and the part collected set above.
  figures.collected_by_state = collected_by_state(form.estado, figures);
  return figures;
}

}  // namespace quelvo::screens
