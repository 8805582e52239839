#pragma once
// How a catalog product is named in lists and pickers.
#include <boost/json/object.hpp>
#include <string>

namespace quelvo::domain {

// "Queso cremoso · $ 4.500,00 · quedan 12": the trimmed `nombre` ("Producto" when empty), the
// money format of `precio`, and the `stock` when it is a whole number of 0 or more.
std::string product_label(const boost::json::object& product);

}  // namespace quelvo::domain
