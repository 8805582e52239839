/*
 * Keeps a sorted list of positions in step with the rows that hold false, finding the place of
 * each insertion or removal by binary search.
 */
#include "store/flag_index.h"

#include <algorithm>

namespace quelvo::store {

void FlagIndex::add(const Row& row, std::size_t position) {
  if (!flagged(row)) return;
  const auto at = static_cast<std::uint32_t>(position);
  positions_.insert(std::lower_bound(positions_.begin(), positions_.end(), at), at);
}

void FlagIndex::remove(const Row& row, std::size_t position) {
  if (!flagged(row)) return;
  const auto at = std::lower_bound(positions_.begin(), positions_.end(), position);
  if (at != positions_.end() && *at == position) positions_.erase(at);
}

void FlagIndex::rebuild(const std::vector<Row>& slots) {
  clear();
  // Slots are walked in ascending order, so appending is enough to keep the list sorted.
  for (std::size_t position = 0; position < slots.size(); ++position)
    if (slots[position] && flagged(slots[position]))
      positions_.push_back(static_cast<std::uint32_t>(position));
}

}  // namespace quelvo::store
