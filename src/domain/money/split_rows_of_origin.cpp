/*
 * Compares a row's stored type with the origin's; an empty type matches any origin.
 */
#include "domain/money/split_rows_of_origin.h"

namespace quelvo::domain {

bool is_split_row_of(const store::Row& row, std::string_view origen_tipo) {
  const std::string_view tipo = row[key::origen_tipo].str();
  return tipo.empty() || tipo == origen_tipo;
}

}  // namespace quelvo::domain
