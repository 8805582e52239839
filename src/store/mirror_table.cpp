/*
 * Stores rows in a vector of slots and finds them by key through a hash table of positions that
 * stays at most half full. A change goes through the tallies and watchers, which follow what rows
 * contain, and the field indexes, which follow where rows stand. An old row is taken out of both
 * while it still sits in its slot, and a new one enters them once it has landed there. Rows loaded
 * in bulk cannot be found by key until the indexes are built at the end.
 */
#include "store/mirror_table.h"

#include <functional>
#include <thread>
#include <utility>

#include "store/lookahead.h"

namespace quelvo::store {
namespace {
std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }
// The low bits of the hash pick the slot, so an entry keeps the high half, which can still tell
// apart keys that crowd together.
std::uint32_t bits_of(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
// Doubling keeps the result a power of two, which the masks rely on, and at least twice the rows:
// 8 rows get 16 slots, 9 get 32.
std::size_t capacity_for(std::size_t rows) {
  std::size_t capacity = 16;
  while (capacity < rows * 2) capacity *= 2;
  return capacity;
}
const FieldKey kSyncState("sync_state");

bool unsent(const Row& row) {
  std::string_view state = row[kSyncState].str();
  return state == "insert" || state == "update";
}
}  // namespace

MirrorTable::MirrorTable(std::string name, IndexedFields indexed) : name_(std::move(name)) {
  if (!indexed.by_text.empty()) by_field_.emplace(indexed.by_text);
  if (!indexed.by_order.empty()) by_order_.emplace(indexed.by_order);
  if (!indexed.by_false.empty()) by_false_.emplace(indexed.by_false);
}

void MirrorTable::tally_in(const Row& row) {
  unsent_ += unsent(row) ? 1 : 0;
  for (RowWatcher* watcher : watchers_) watcher->row_in(row);
}

void MirrorTable::tally_out(const Row& row) {
  unsent_ -= unsent(row) ? 1 : 0;
  for (RowWatcher* watcher : watchers_) watcher->row_out(row);
}

void MirrorTable::place_in(const Row& row, std::size_t position) {
  if (by_field_) by_field_->add(row, position);
  if (by_order_) by_order_->add(row, position, slots_);
  if (by_false_) by_false_->add(row, position);
}

// Needs the row as it was when placed in: FlagIndex, for one, skips a row whose field no longer
// reads false and would leave its position behind.
void MirrorTable::place_out(const Row& row, std::size_t position) {
  if (by_field_) by_field_->remove(row, position);
  if (by_order_) by_order_->remove(row, position, slots_);
  if (by_false_) by_false_->remove(row, position);
}

// Only the address is kept, so the watcher must stay alive until unwatch, which sends no row_out
// for the rows still here.
void MirrorTable::watch(RowWatcher& watcher) {
  watchers_.push_back(&watcher);
  for_each([&](const Row& row) { watcher.row_in(row); });
}

void MirrorTable::unwatch(RowWatcher& watcher) { std::erase(watchers_, &watcher); }

// Answers the slot holding the key, or the empty one where it would go. The loop has no other end,
// so the index must have at least one empty slot.
std::size_t MirrorTable::slot_for(std::string_view key, std::size_t hash) const {
  std::size_t mask = index_.size() - 1;
  std::uint32_t bits = bits_of(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Entry& entry = index_[i];
    if (entry.position == kEmpty) return i;
    if (entry.hash_bits == bits && slots_[entry.position].key() == key) return i;
  }
}

const Row* MirrorTable::find(std::string_view key) const {
  if (index_.empty()) return nullptr;
  std::uint32_t position = index_[slot_for(key, hash_of(key))].position;
  return position == kEmpty ? nullptr : &slots_[position];
}

void MirrorTable::rebuild_index(std::size_t capacity) {
  index_.assign(capacity, Entry{});
  const std::size_t mask = capacity - 1;
  place_looking_ahead(
      slots_.size(),
      [&](std::size_t position) -> std::optional<std::size_t> {
        if (!slots_[position]) return std::nullopt;
        return hash_of(slots_[position].key());
      },
      [&](std::size_t hash) { return &index_[hash & mask]; },
      [&](std::size_t position, std::size_t hash) {
        std::size_t i = hash & mask;
        while (index_[i].position != kEmpty) i = (i + 1) & mask;
        index_[i] = {static_cast<std::uint32_t>(position), bits_of(hash)};
      });
}

void MirrorTable::finish_loading_keys() { rebuild_index(capacity_for(live_)); }

void MirrorTable::finish_loading_fields() { rebuild_field_indexes(); }

void finish_loading(const std::vector<MirrorTable*>& tables) {
  std::size_t rows = 0;
  for (const MirrorTable* table : tables) rows += table->count();
  // A thread costs more than the indexes of a small store.
  if (rows < 20000) {
    for (MirrorTable* table : tables) {
      table->finish_loading_keys();
      table->finish_loading_fields();
    }
    return;
  }
  std::thread keys([&] {
    for (MirrorTable* table : tables) table->finish_loading_keys();
  });
  for (MirrorTable* table : tables) table->finish_loading_fields();
  keys.join();
}

void MirrorTable::index_insert(std::string_view key, std::uint32_t position) {
  // live_ does not count the new row yet, though its slot is already filled. A rebuild therefore
  // places it too, and slot_for then finds that entry and rewrites it with the same values.
  if ((live_ + 1) * 2 > index_.size()) rebuild_index(capacity_for(live_ + 1));
  std::size_t hash = hash_of(key);
  index_[slot_for(key, hash)] = {position, bits_of(hash)};
}

// Backward-shift deletion keeps probe chains intact without tombstones in the index.
void MirrorTable::index_remove(std::string_view key) {
  std::size_t mask = index_.size() - 1;
  std::size_t hole = slot_for(key, hash_of(key));
  if (index_[hole].position == kEmpty) return;
  for (std::size_t i = (hole + 1) & mask; index_[i].position != kEmpty; i = (i + 1) & mask) {
    std::size_t home = hash_of(slots_[index_[i].position].key()) & mask;
    // An entry may fill the hole only if its home is not between the hole and its own slot, going
    // round the end. With the hole at 3, an entry at 5 moves if its home is 2 but stays if it is
    // 4, since a lookup starting at 4 would miss it at 3. With the hole at 14 and an entry at 1,
    // home 13 moves and home 15 stays.
    bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
    if (movable) {
      index_[hole] = index_[i];
      hole = i;
    }
  }
  index_[hole] = Entry{};
}

std::pair<std::size_t, Row> MirrorTable::set(Row row) {
  if (const Row* existing = find(row.key())) {
    auto position = static_cast<std::size_t>(existing - slots_.data());
    tally_out(*existing);
    place_out(*existing, position);
    Row previous = std::exchange(slots_[position], std::move(row));
    tally_in(slots_[position]);
    place_in(slots_[position], position);
    return {position, std::move(previous)};
  }
  std::size_t position = slots_.size();
  slots_.push_back(std::move(row));
  index_insert(slots_.back().key(), static_cast<std::uint32_t>(position));
  ++live_;
  tally_in(slots_.back());
  place_in(slots_.back(), position);
  return {position, Row()};
}

std::pair<std::size_t, Row> MirrorTable::erase(std::string_view key) {
  const Row* existing = find(key);
  if (existing == nullptr) return {0, Row()};
  auto position = static_cast<std::size_t>(existing - slots_.data());
  // This comes before the slot is emptied because slot_for compares against the key stored there.
  index_remove(key);
  tally_out(*existing);
  place_out(*existing, position);
  Row previous = std::exchange(slots_[position], Row());
  --live_;
  while (!slots_.empty() && !slots_.back()) slots_.pop_back();
  return {position, std::move(previous)};
}

void MirrorTable::restore(std::size_t position, Row row) {
  if (find(row.key()) != nullptr) {
    set(std::move(row));
    return;
  }
  // The position can lie past the end because erase drops trailing holes: with 3 slots left,
  // position 5 grows the vector to 6.
  if (position >= slots_.size()) slots_.resize(position + 1);
  slots_[position] = std::move(row);
  index_insert(slots_[position].key(), static_cast<std::uint32_t>(position));
  ++live_;
  tally_in(slots_[position]);
  place_in(slots_[position], position);
}

void MirrorTable::clear() {
  if (!watchers_.empty()) for_each([&](const Row& row) { tally_out(row); });
  slots_.clear();
  index_.clear();
  if (by_field_) by_field_->clear();
  if (by_order_) by_order_->clear();
  if (by_false_) by_false_->clear();
  live_ = 0;
  unsent_ = 0;
}

void MirrorTable::compact_if_sparse() {
  // At 64 slots, 32 rows and 32 holes are left alone, while 31 rows and 33 holes are packed.
  if (slots_.size() < 64 || slots_.size() - live_ <= live_) return;
  std::vector<Row> packed;
  packed.reserve(live_);
  for (Row& row : slots_)
    if (row) packed.push_back(std::move(row));
  slots_ = std::move(packed);
  rebuild_index(index_.size());
  rebuild_field_indexes();
}

void MirrorTable::rebuild_field_indexes() {
  if (by_field_) by_field_->rebuild(slots_);
  if (by_order_) by_order_->rebuild(slots_);
  if (by_false_) by_false_->rebuild(slots_);
}

std::vector<Row> MirrorTable::rows() const {
  std::vector<Row> out;
  out.reserve(live_);
  for_each([&](const Row& row) { out.push_back(row); });
  return out;
}

}  // namespace quelvo::store
