#pragma once
// A day-by-day series of deliveries and money collected, for the dashboard's chart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct DayFigures {
  std::string fecha;
  std::int64_t entregas = 0;  // deliveries of the day, whatever their result
  std::int64_t cobrado = 0;   // collected at those deliveries plus the day's collections

  bool operator==(const DayFigures&) const = default;
};

// One entry for every day of the day list from `from` to `to` (at most 62), zeros included.
std::vector<DayFigures> daily_series(RowSource entregas, RowSource cobros, std::string_view from,
                                     std::string_view to);

}  // namespace quelvo::domain
