#pragma once
// Building an index of a large table places each row at a random slot, a miss to main memory. The
// builders work out each row's slot this many rows ahead and ask for it then, so that the misses
// overlap instead of queueing.
#include <cstddef>

namespace quelvo::store {

inline constexpr std::size_t kRowsAhead = 16;

}  // namespace quelvo::store
