#pragma once
// What came in and went out in a period, each record placed by its own `fecha`.
#include <cstdint>
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::domain {

struct PeriodFigures {
  std::int64_t cobrado = 0;   // collected at the door plus later collections
  std::int64_t comprado = 0;  // purchases, once paid
  std::int64_t gastado = 0;   // payments and withdrawals alike
  std::int64_t utilidad = 0;  // cobrado − comprado − gastado

  bool operator==(const PeriodFigures&) const = default;
};

PeriodFigures period_figures(RowSource entregas, RowSource cobros, RowSource compras,
                             RowSource movimientos, std::string_view from, std::string_view to);

}  // namespace quelvo::domain
