#pragma once
// Who takes the order: the seller chosen on the form when the catalog lists sellers, otherwise the
// person signed in. The commission follows the same person.
#include <boost/json/array.hpp>
#include <string>
#include <string_view>

#include "access/signed_in_user.h"

namespace quelvo::screens::orders {

struct OrderSeller {
  std::string id;
  std::string nombre;
  bool listed = false;  // one of the catalog's sellers
};

// The catalog seller whose id is `chosen`; otherwise the signed-in user, not listed.
OrderSeller order_seller(const boost::json::array& vendedores, std::string_view chosen,
                         const access::SignedInUser& user);

// "Elija el vendedor. …" when the catalog has sellers and none of them was chosen; empty otherwise.
std::string_view check_seller(const boost::json::array& vendedores, const OrderSeller& seller);

}  // namespace quelvo::screens::orders
