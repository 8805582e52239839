#pragma once
// The customer of a delivery: searched among the known ones, shown once chosen, or typed in as a
// new customer saved together with the delivery.
#include "screens/delivery/delivery_form.h"
#include "shell/screen.h"

namespace quelvo::screens {

ui::Html customer_picker(shell::ScreenContext& context, const DeliveryForm& form);

}  // namespace quelvo::screens
