#include "store/mirror_table.h"

#include <functional>

namespace quelvo::store {
namespace {
std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }
std::uint32_t bits_of(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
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

void MirrorTable::count_in(const Row& row) { unsent_ += unsent(row) ? 1 : 0; }
void MirrorTable::count_out(const Row& row) { unsent_ -= unsent(row) ? 1 : 0; }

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
  std::size_t mask = capacity - 1;
  for (std::size_t position = 0; position < slots_.size(); ++position) {
    if (!slots_[position]) continue;
    std::size_t hash = hash_of(slots_[position].key());
    std::size_t i = hash & mask;
    while (index_[i].position != kEmpty) i = (i + 1) & mask;
    index_[i] = {static_cast<std::uint32_t>(position), bits_of(hash)};
  }
}

void MirrorTable::finish_loading() {
  rebuild_index(capacity_for(live_));
  if (by_field_) by_field_->rebuild(slots_);
}

void MirrorTable::index_insert(std::string_view key, std::uint32_t position) {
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
    count_out(*existing);
    count_in(row);
    if (by_field_) by_field_->remove(*existing, position);
    if (by_field_) by_field_->add(row, position);
    Row previous = std::move(slots_[position]);
    slots_[position] = std::move(row);
    return {position, std::move(previous)};
  }
  std::size_t position = slots_.size();
  std::string_view key = row.key();
  count_in(row);
  if (by_field_) by_field_->add(row, position);
  slots_.push_back(std::move(row));
  index_insert(key, static_cast<std::uint32_t>(position));
  ++live_;
  return {position, Row()};
}

std::pair<std::size_t, Row> MirrorTable::erase(std::string_view key) {
  const Row* existing = find(key);
  if (existing == nullptr) return {0, Row()};
  auto position = static_cast<std::size_t>(existing - slots_.data());
  index_remove(key);
  count_out(*existing);
  if (by_field_) by_field_->remove(*existing, position);
  Row previous = std::move(slots_[position]);
  slots_[position] = Row();
  --live_;
  while (!slots_.empty() && !slots_.back()) slots_.pop_back();
  return {position, std::move(previous)};
}

void MirrorTable::restore(std::size_t position, Row row) {
  if (find(row.key()) != nullptr) {
    set(std::move(row));
    return;
  }
  if (position >= slots_.size()) slots_.resize(position + 1);
  std::string_view key = row.key();
  count_in(row);
  if (by_field_) by_field_->add(row, position);
  slots_[position] = std::move(row);
  index_insert(key, static_cast<std::uint32_t>(position));
  ++live_;
}

void MirrorTable::clear() {
  slots_.clear();
  index_.clear();
  if (by_field_) by_field_->clear();
  live_ = 0;
  unsent_ = 0;
}

void MirrorTable::compact_if_sparse() {
  if (slots_.size() < 64 || slots_.size() - live_ <= live_) return;
  std::vector<Row> packed;
  packed.reserve(live_);
  for (Row& row : slots_)
    if (row) packed.push_back(std::move(row));
  slots_ = std::move(packed);
  rebuild_index(index_.size());
  if (by_field_) by_field_->rebuild(slots_);
}

std::vector<Row> MirrorTable::rows_with(const FieldKey& field, std::string_view text) const {
  std::vector<Row> out;
  if (!indexes(field)) {
    for_each([&](const Row& row) {
      if (row[field].is_string() && row[field].str() == text) out.push_back(row);
    });
    return out;
  }
  for (std::size_t position : by_field_->positions(text, slots_)) out.push_back(slots_[position]);
  return out;
}

std::vector<Row> MirrorTable::rows() const {
  std::vector<Row> out;
  out.reserve(live_);
  for_each([&](const Row& row) { out.push_back(row); });
  return out;
}

}  // namespace quelvo::store
