/*
 * Finds row positions by the text of one field, using an open-addressing hash table with linear
 * probing. Each entry holds only a position and a 32-bit hash, so lookups read the text back from
 * the caller's rows. The table's size is a power of two and at least twice its entries, which
 * keeps probe chains short and guarantees the empty slot that ends each search.
 */
#include "store/field_index.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "store/lookahead.h"

namespace quelvo::store {
namespace {

std::uint32_t hash_of(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

// Rows whose field is not a string are left out of the index, so add, remove and rebuild all skip
// them.
std::optional<std::string_view> indexed_text(const Row& row, const FieldKey& field) {
  Value value = row[field];
  if (!value.is_string()) return std::nullopt;
  return value.str();
}

}  // namespace

void FieldIndex::grow_for(std::size_t entries) {
  // Eight entries fit in 16 slots; a ninth needs 18, so the table doubles to 32.
  if (entries * 2 <= entries_.size()) return;
  std::size_t capacity = 16;
  while (capacity < entries * 2) capacity *= 2;
  std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(capacity));
  // Home slots depend on the table's size, so each entry is placed anew from its stored hash.
  // insert leaves used_ alone, so nothing is counted twice.
  for (const Entry& entry : old)
    if (entry.position != kEmpty) insert(entry);
}

void FieldIndex::insert(Entry entry) {
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = entry.hash & mask;
  while (entries_[i].position != kEmpty) i = (i + 1) & mask;
  entries_[i] = entry;
}

void FieldIndex::add(const Row& row, std::size_t position) {
  const auto text = indexed_text(row, field_);
  if (!text) return;
  grow_for(used_ + 1);
  insert({static_cast<std::uint32_t>(position), hash_of(*text)});
  ++used_;
}

// Backward-shift deletion keeps every probe chain whole without tombstones; an entry's home slot
// comes from its stored hash, so no row is read while entries move.
void FieldIndex::remove(const Row& row, std::size_t position) {
  // The row must still hold the text it was added with, since that text decides where the search
  // starts.
  const auto text = indexed_text(row, field_);
  if (!text || entries_.empty()) return;
  const std::size_t mask = entries_.size() - 1;
  std::size_t hole = hash_of(*text) & mask;
  while (entries_[hole].position != position) {
    if (entries_[hole].position == kEmpty) return;
    hole = (hole + 1) & mask;
  }
  for (std::size_t i = (hole + 1) & mask; entries_[i].position != kEmpty; i = (i + 1) & mask) {
    const std::size_t home = entries_[i].hash & mask;
    // An entry may fill the hole only if its home does not lie after the hole and up to i,
    // counting round the end. With hole 3 and i 5, home 3 moves but home 4 stays, as a search from
    // 4 would never reach slot 3. With hole 15 and i 1 in 16 slots, home 15 moves and home 0
    // stays.
    const bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
    if (movable) {
      entries_[hole] = entries_[i];
      hole = i;
    }
  }
  entries_[hole] = Entry{};
  --used_;
}

// Sized once for every row, so the pass over a million rows never stops to grow the table.
void FieldIndex::rebuild(const std::vector<Row>& slots) {
  clear();
  grow_for(static_cast<std::size_t>(
      std::count_if(slots.begin(), slots.end(), [](const Row& row) { return bool(row); })));
  const std::size_t mask = entries_.size() - 1;
  place_looking_ahead(
      slots.size(),
      [&](std::size_t position) -> std::optional<std::uint32_t> {
        if (!slots[position]) return std::nullopt;
        const auto text = indexed_text(slots[position], field_);
        if (!text) return std::nullopt;
        return hash_of(*text);
      },
      [&](std::uint32_t hash) { return &entries_[hash & mask]; },
      [&](std::size_t position, std::uint32_t hash) {
        // No growth check is needed here, because the table was sized above for every non-empty
        // row.
        insert({static_cast<std::uint32_t>(position), hash});
        ++used_;
      });
}

void FieldIndex::clear() {
  entries_.clear();
  used_ = 0;
}

std::vector<std::size_t> FieldIndex::positions(std::string_view text,
                                               const std::vector<Row>& slots) const {
  std::vector<std::size_t> found;
  if (entries_.empty()) return found;
  const std::uint32_t hash = hash_of(text);
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = hash & mask; entries_[i].position != kEmpty; i = (i + 1) & mask) {
    const Entry& entry = entries_[i];
    // Different texts can share a hash, so the row's own text decides. The rows passed in must be
    // the ones the index was built from.
    if (entry.hash == hash && indexed_text(slots[entry.position], field_) == text)
      found.push_back(entry.position);
  }
  // Probe order depends on hashes and earlier removals; sorting gives callers ascending positions.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace quelvo::store
