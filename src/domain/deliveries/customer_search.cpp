/*
 * Scans every customer, keeps those whose name or phone contains the typed text, then sorts and
 * cuts the result. The typed text is put in comparison form once, while each field is converted as
 * it is tested. The limit applies after the scan, so the customers returned are the first by name,
 * not the first met.
 */
#include "domain/deliveries/customer_search.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/record_keys.h"
#include "domain/spanish_order.h"

namespace quelvo::domain {
namespace {

const store::FieldKey kTelefono{"telefono"};

bool contains(std::string_view field, std::string_view wanted) {
  return comparison_form(field).find(wanted) != std::string::npos;
}

}  // namespace

std::vector<store::Row> search_customers(RowSource clientes, std::string_view typed,
                                         std::size_t limit) {
  const std::string wanted = comparison_form(typed);
  std::vector<store::Row> found;
  clientes.for_each([&](const store::Row& cliente) {
    if (wanted.empty() || contains(cliente[key::nombre].str(), wanted) ||
        contains(cliente[kTelefono].str(), wanted))
      found.push_back(cliente);
  });
  const auto by_name = [](const store::Row& a, const store::Row& b) {
    return spanish_before(a[key::nombre].str(), b[key::nombre].str());
  };
  const std::size_t kept = std::min(limit, found.size());
  // Only the first `kept` places are put in order, which is cheaper than sorting all matches;
  // customers with equal names may come in any order.
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                    by_name);
  found.resize(kept);
  return found;
}

}  // namespace quelvo::domain
