#pragma once
// The position of a customer's door, taken from the device's position service.
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::shell {

// Stores `latitud` and `longitud` on the customer; an unreadable position changes nothing.
ActionResult guardar_ubicacion(AppStore& store, std::string_view id, double latitud,
                               double longitud);

}  // namespace quelvo::shell
