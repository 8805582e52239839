#pragma once
// Customers as the order form shows and finds them.
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"
#include "store/row.h"

namespace quelvo::screens::orders {

struct CustomerText {
  std::string nombre;
  std::string telefono;
  std::string domicilio;
  std::string localidad;
};

CustomerText customer_text(const store::Row& cliente);

// The phone, address and town that are not empty, joined by " · ".
std::string customer_details(std::string_view telefono, std::string_view domicilio,
                             std::string_view localidad);
std::string customer_details(const CustomerText& cliente);
std::string customer_details(const store::Row& cliente);

// Every customer when the search is empty; otherwise those whose name or address contains it, both
// in comparison form (so "jose" finds "José"), or whose phone contains it as typed. In the order
// given: Spanish alphabetical order of their names (AppStore::customers_by_name).
std::vector<store::Row> customers_found(domain::RowSource clientes_by_name,
                                        std::string_view search);

}  // namespace quelvo::screens::orders
