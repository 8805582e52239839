/*
 * Builds one entry for each day of the period and fills it from two passes, deliveries and then
 * collections. The days are laid out first, so a day without movements stays in the series with
 * zeros.
 */
#include "domain/reports/daily_series.h"

#include <algorithm>

#include "domain/days.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::domain {
namespace {

// The entry of the row's day, or null when the day is not in the series.
DayFigures* entry_of(std::vector<DayFigures>& series, const store::Row& row) {
  const std::string_view day = row[key::fecha].str();
  // The binary search needs the entries in ascending text order of fecha, which is the order
  // day_list has to give.
  const auto at =
      std::lower_bound(series.begin(), series.end(), day,
                       [](const DayFigures& entry, std::string_view d) { return entry.fecha < d; });
  return at != series.end() && at->fecha == day ? &*at : nullptr;
}

}  // namespace

std::vector<DayFigures> daily_series(RowSource entregas, RowSource cobros, std::string_view from,
                                     std::string_view to) {
  std::vector<DayFigures> series;
  for (std::string& day : day_list(from, to)) series.push_back({std::move(day)});
  // front() and back() below need at least one day.
  if (series.empty()) return series;
  // These views point into the series' own strings, so the series must not grow or be reordered
  // while they are in use.
  const std::string_view first = series.front().fecha, last = series.back().fecha;
  entregas.for_each_between(key::fecha, first, last, [&](const store::Row& entrega) {
    if (DayFigures* entry = entry_of(series, entrega)) {
      // A delivery counts even if it collected nothing; collections add money but do not raise
      // this count.
      ++entry->entregas;
      entry->cobrado += cents_of(entrega[key::monto_cobrado]);
    }
  });
  cobros.for_each_between(key::fecha, first, last, [&](const store::Row& cobro) {
    if (DayFigures* entry = entry_of(series, cobro)) entry->cobrado += cents_of(cobro[key::monto]);
  });
  return series;
}

}  // namespace quelvo::domain
