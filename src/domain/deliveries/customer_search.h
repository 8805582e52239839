#pragma once
// Finding a customer by what a person types: part of the name or of the phone, in comparison form.
#include <cstddef>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

// The customers whose `nombre` or `telefono` contains the typed text, both in comparison form
// (every customer while the text is empty), in Spanish order of name; at most `limit` of them.
std::vector<store::Row> search_customers(RowSource clientes, std::string_view typed,
                                         std::size_t limit);

}  // namespace quelvo::domain
