#pragma once
// The checks the delivery form makes itself before it moves on; the store checks again on saving.
// Each answers the message to show, or empty text when the form may go on.
#include <string_view>

#include "screens/delivery/delivery_figures.h"
#include "screens/delivery/delivery_form.h"

namespace quelvo::screens {

// When a payment state is chosen: date, customer, description, amount, discount and total, in
// that order; the first failure answers.
std::string_view check_before_payment(const DeliveryForm& form, const DeliveryFigures& figures);

// "Guardar sin cobro" of a delivery that was not made needs to know why.
std::string_view check_reason_given(const DeliveryForm& form);

// "Revisar y guardar": the part collected must be read and lie strictly between 0 and the total.
std::string_view check_collected(const DeliveryFigures& figures);

}  // namespace quelvo::screens
