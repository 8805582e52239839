#pragma once
// The reports keep only the first few entries of a ranking.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace quelvo::domain {

// Orders the entries by `before` and keeps the first `limit`.
template <class Entry, class Before>
void keep_first(std::vector<Entry>& entries, std::size_t limit, Before before) {
  std::stable_sort(entries.begin(), entries.end(), before);
  if (entries.size() > limit) entries.resize(limit);
}

}  // namespace quelvo::domain
