#pragma once
// The delivery form of the steps `datos` and `falta`: date, customer, product, description,
// amount, discount, result and, by step, the payment buttons or the part collected.
#include "screens/delivery/delivery_figures.h"
#include "screens/delivery/delivery_form.h"
#include "shell/screen.h"

namespace quelvo::screens {

struct FormViewInput {
  const DeliveryForm& form;
  const DeliveryFigures& figures;
  bool order_not_accepted;  // the pre-sale order named by the route still waits for the office
  bool focus_collected;     // the part collected takes the focus in this view
};

ui::Html delivery_form_view(shell::ScreenContext& context, const FormViewInput& input);

}  // namespace quelvo::screens
