#pragma once
// Building an index of a large table places each row at a random slot, a miss to main memory. The
// builders work out each row's hash this many rows ahead and ask for its slot then, so that the
// misses overlap instead of queueing.
#include <array>
#include <cstddef>
#include <optional>

namespace quelvo::store {

inline constexpr std::size_t kRowsAhead = 16;

// Calls place(position, hash) for each of `rows` positions that hash_at(position) gives a hash
// (an optional), in order. slot_of(hash) is the address the hash will be placed at.
template <typename HashAt, typename SlotOf, typename Place>
void place_looking_ahead(std::size_t rows, HashAt hash_at, SlotOf slot_of, Place place) {
  using Hash = decltype(hash_at(std::size_t()));
  std::array<Hash, kRowsAhead> ahead{};
  const auto look_ahead = [&](std::size_t position) {
    Hash& hash = ahead[position % kRowsAhead];
    hash = position < rows ? hash_at(position) : Hash();
    if (hash) __builtin_prefetch(slot_of(*hash), 1);
  };
  for (std::size_t position = 0; position < kRowsAhead; ++position) look_ahead(position);
  for (std::size_t position = 0; position < rows; ++position) {
    const Hash hash = ahead[position % kRowsAhead];
    look_ahead(position + kRowsAhead);
    if (hash) place(position, *hash);
  }
}

}  // namespace quelvo::store
