#include "screens/corrections/newest_first.h"

#include <vector>

#include "domain/record_keys.h"

namespace quelvo::screens {

namespace key = domain::key;

void for_each_newest_first(store::TableHandle table,
                           const std::function<bool(const store::Row&)>& visit) {
  // The index gives a day's rows last-stored first; they are held until the day ends and visited
  // the other way round, in the order the store holds them.
  std::vector<store::Row> day;
  bool going = true;
  const auto visit_day = [&] {
    for (auto row = day.rbegin(); going && row != day.rend(); ++row) going = visit(*row);
    day.clear();
    return going;
  };
  table.for_each_descending(key::fecha, [&](const store::Row& row) {
    if (!day.empty() && day.front()[key::fecha].str() != row[key::fecha].str() && !visit_day())
      return false;
    day.push_back(row);
    return true;
  });
  if (going) visit_day();
}

}  // namespace quelvo::screens
