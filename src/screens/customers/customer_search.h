#pragma once
// How the customer screens find customers: the list by any of five fields in comparison form, the
// portal by name alone in plain lower case, accents kept.
#include <string>
#include <string_view>

#include "store/row.h"

namespace quelvo::screens {

// True when the customer's name, company name, CUIT, phone or address contains the search in
// comparison form; every customer matches an empty search. `wanted` is the search's comparison
// form.
bool list_search_matches(const store::Row& cliente, std::string_view wanted);

// True when the customer's name in lower case contains `wanted`, the trimmed search in lower case.
bool portal_search_matches(const store::Row& cliente, std::string_view wanted);

}  // namespace quelvo::screens
