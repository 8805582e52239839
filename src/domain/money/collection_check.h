#pragma once
// What a later collection of a customer's debt must satisfy before it is recorded.
#include <boost/json/object.hpp>
#include <string_view>

namespace quelvo::domain {

// In order: a known customer (`found`: the id is in `clientes`), a day, a whole amount above 0, and
// percentages that add up, since every collection is split at once. The first failing rule's
// message, or empty. The amount is not limited to the debt: paying more leaves a credit.
std::string_view check_collection(std::string_view cliente_id, bool found, std::string_view fecha,
                                  double monto, const boost::json::object& settings);

}  // namespace quelvo::domain
