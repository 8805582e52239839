#pragma once
// Links to a public map search for a customer's door.
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

namespace quelvo::domain {

inline constexpr std::string_view kMapSearchAddress =
    "https://www.google.com/maps/search/?api=1&query=";

// The link for an object with `latitud`, `longitud`, `domicilio` and `localidad`: by position when
// it is a plausible one (0,0 is where an unset phone position lands, so it is not), otherwise by
// address and town; empty text when there is neither.
std::string map_link(const boost::json::object& place);

// Percent-encoding as a browser's encodeURIComponent does it, over the UTF-8 bytes.
std::string percent_encode(std::string_view text);

}  // namespace quelvo::domain
