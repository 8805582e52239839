#pragma once
// How the money collected in a period was split, by what each account is for.
#include <boost/json/object.hpp>
#include <cstdint>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::domain {

struct CollectedByPurpose {
  std::int64_t costo = 0;       // into the merchandise account
  std::int64_t transporte = 0;  // into the delivery account
  std::int64_t ganancia = 0;    // into the profit account
  std::int64_t gastos = 0;      // into the expenses account

  bool operator==(const CollectedByPurpose&) const = default;
};

// The split rows of the deliveries and collections of the period that collected money, added by
// the purpose of their account in the settings row. A row is placed by its origin's day, not by
// when the row was last changed; rows of an older version without `origen_tipo` count for either
// kind of origin.
CollectedByPurpose collected_by_purpose(RowSource entregas, RowSource cobros, RowSource repartos,
                                        const boost::json::object& settings, std::string_view from,
                                        std::string_view to);

}  // namespace quelvo::domain
