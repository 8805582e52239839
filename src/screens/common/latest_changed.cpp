/*
 * Copies every row of the source and then orders just the places that will be kept, which avoids
 * sorting the whole table for a short list.
 */
#include "screens/common/latest_changed.h"

#include <algorithm>

namespace quelvo::screens {

std::vector<store::Row> latest_changed(domain::RowSource rows, std::size_t count) {
  static const store::FieldKey kUpdatedAt{"updated_at"};
  std::vector<store::Row> all;
  rows.for_each([&](const store::Row& row) { all.push_back(row); });
  // Keeps the middle of partial_sort inside the vector: a count of 10 over 3 rows gives 3.
  const std::size_t kept = std::min(count, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                    [](const store::Row& a, const store::Row& b) {
                      // Compared as text, so newest first holds as long as the stored stamps sort
                      // like the times they name.
                      return a[kUpdatedAt].str() > b[kUpdatedAt].str();
                    });
  all.resize(kept);
  return all;
}

}  // namespace quelvo::screens
