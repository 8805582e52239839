#pragma once
// The split rows of one delivery or collection, as corrections and deletions take them.
#include <boost/json/string.hpp>
#include <string_view>

#include "domain/record_keys.h"
#include "domain/row_source.h"

namespace quelvo::domain {

// Whether a split row found by its origin's id belongs to that origin of type `origen_tipo`
// (`entrega` or `cobro`). Rows written by an earlier version have no type; ids are unique across
// deliveries and collections, so such a row is the origin's own too.
bool is_split_row_of(const store::Row& row, std::string_view origen_tipo);

// Visits the split rows of origin (`origen_tipo`, `origen_id`), found through the index by origin
// when `repartos` is a live table.
template <class F>
void for_each_split_row_of(RowSource repartos, std::string_view origen_tipo,
                           std::string_view origen_id, F&& visit) {
  repartos.for_each_equal(key::origen_id, boost::json::string(origen_id),
                          [&](const store::Row& row) {
                            if (is_split_row_of(row, origen_tipo)) visit(row);
                          });
}

}  // namespace quelvo::domain
