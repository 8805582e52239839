#pragma once
// What the delivery form hands to the store's guardarEntrega: the texts as typed (the store trims
// and cuts them) and the amounts in cents.
#include <boost/json/object.hpp>
#include <string_view>

#include "screens/delivery/delivery_figures.h"
#include "screens/delivery/delivery_form.h"

namespace quelvo::screens {

boost::json::object delivery_arguments(const DeliveryForm& form, const DeliveryFigures& figures,
                                       std::string_view preventa_id);

}  // namespace quelvo::screens
