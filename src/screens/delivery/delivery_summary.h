#pragma once
// The step `confirmar`: what is about to be saved, for one last look, and "Confirmar y guardar".
#include <string>

#include "screens/delivery/delivery_figures.h"
#include "screens/delivery/delivery_form.h"
#include "ui/html.h"

namespace quelvo::screens {

// `customer_name` is the typed new name (trimmed) or the chosen customer's name.
ui::Html delivery_summary(const DeliveryForm& form, const DeliveryFigures& figures,
                          const std::string& customer_name);

}  // namespace quelvo::screens
