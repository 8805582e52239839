#pragma once
// The day's route as the phones receive it: the stops of the route sheet, cut to what a phone
// shows, published as the shared document `recorrido`.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <string_view>

#include "shell/store/app_store.h"

namespace quelvo::backup {

inline constexpr std::size_t kMostStops = 80;

// The route document of a day (`formato` "quelvo-ruta"): the first 80 given stops, each with its
// texts trimmed and cut, and those with neither name nor address dropped.
boost::json::object route_document(std::string_view fecha, const boost::json::value& stops,
                                   std::string_view creado);

// publicarRecorrido: stores `fecha` and `paradas` as the shared document `recorrido` and waits for
// one sync run (its result is not part of the answer). A day without stops is refused and changes
// nothing.
shell::ActionResult publicar_recorrido(shell::AppStore& store, const boost::json::object& route);

}  // namespace quelvo::backup
