#include "screens/corrections/newest_first.h"

#include <algorithm>
#include <vector>

#include "domain/days.h"
#include "domain/record_keys.h"

namespace quelvo::screens {

namespace key = domain::key;

void for_each_newest_first(store::TableHandle table, std::string_view today,
                           const std::function<bool(const store::Row&)>& visit) {
  // Each window reaches further back than the last: a month, a year, then everything before.
  const std::string starts[] = {domain::shift_date(today, -31), domain::shift_date(today, -366),
                                ""};
  std::string end;  // the start of the window before, left out of this one; none at first
  for (const std::string& start : starts) {
    std::vector<store::Row> window;
    table.for_each_between(key::fecha, start, end, [&](const store::Row& row) {
      if (end.empty() || row[key::fecha].str() < end) window.push_back(row);
    });
    std::stable_sort(window.begin(), window.end(), [](const store::Row& a, const store::Row& b) {
      return a[key::fecha].str() > b[key::fecha].str();
    });
    for (const store::Row& row : window)
      if (!visit(row)) return;
    end = start;
    if (end.empty()) return;
  }
}

}  // namespace quelvo::screens
