#include "store/ordered_index.h"

#include <algorithm>
#include <utility>

namespace quelvo::store {
namespace {

// Small enough that moving a block's tail is a few cache lines, large enough that a million rows
// make only a thousand blocks.
constexpr std::size_t kBlockSize = 1024;

}  // namespace

std::string_view OrderedIndex::text_at(std::uint32_t position,
                                       const std::vector<Row>& slots) const {
  return text_of(slots[position]);
}

template <class ComesBefore>
OrderedIndex::Place OrderedIndex::first_not_before(ComesBefore comes_before) const {
  const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                          [&](const Block& b) { return comes_before(b.back()); });
  if (block == blocks_.end()) return {blocks_.size(), 0};
  const auto entry = std::partition_point(block->begin(), block->end(), comes_before);
  return {static_cast<std::size_t>(block - blocks_.begin()),
          static_cast<std::size_t>(entry - block->begin())};
}

void OrderedIndex::add(const Row& row, std::size_t position, const std::vector<Row>& slots) {
  const std::string_view text = text_of(row);
  const auto at = static_cast<std::uint32_t>(position);
  Place place = first_not_before([&](std::uint32_t entry) {
    const int order = text_at(entry, slots).compare(text);
    return order < 0 || (order == 0 && entry < at);
  });
  if (place.block == blocks_.size()) {
    append(at);
    return;
  }
  if (blocks_[place.block].size() == kBlockSize) {
    // Split before inserting, so that no block ever grows past the memory it reserved.
    Block& full = blocks_[place.block];
    Block upper;
    upper.reserve(kBlockSize);
    upper.assign(full.begin() + kBlockSize / 2, full.end());
    full.resize(kBlockSize / 2);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                   std::move(upper));
    if (place.entry > kBlockSize / 2) {
      ++place.block;
      place.entry -= kBlockSize / 2;
    }
  }
  Block& block = blocks_[place.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.entry), at);
}

void OrderedIndex::remove(const Row& row, std::size_t position, const std::vector<Row>& slots) {
  const std::string_view text = text_of(row);
  const auto at = static_cast<std::uint32_t>(position);
  const Place place = first_not_before([&](std::uint32_t entry) {
    const int order = (entry == at ? text : text_at(entry, slots)).compare(text);
    return order < 0 || (order == 0 && entry < at);
  });
  if (place.block == blocks_.size()) return;
  Block& block = blocks_[place.block];
  if (block[place.entry] != at) return;
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.entry));
  if (block.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(place.block));
}

// Past every entry, the usual case of a new row of a new day: the last block fills up whole.
void OrderedIndex::append(std::uint32_t position) {
  if (blocks_.empty() || blocks_.back().size() == kBlockSize)
    blocks_.emplace_back().reserve(kBlockSize);
  blocks_.back().push_back(position);
}

// Rows are mostly loaded in the order they were written, which is nearly the order of their days,
// so they usually go in as they come, with nothing more to hold at the opening's peak of memory.
void OrderedIndex::rebuild(const std::vector<Row>& slots) {
  clear();
  std::string_view previous;
  for (std::size_t position = 0; position < slots.size(); ++position) {
    if (!slots[position]) continue;
    const std::string_view text = text_of(slots[position]);
    if (text < previous) {
      rebuild_by_sorting(slots);
      return;
    }
    previous = text;
    append(static_cast<std::uint32_t>(position));
  }
}

// The sort works on the texts gathered once, rather than reading rows scattered over the whole
// mirror at every comparison.
void OrderedIndex::rebuild_by_sorting(const std::vector<Row>& slots) {
  clear();
  std::vector<std::pair<std::string_view, std::uint32_t>> keyed;
  for (std::size_t position = 0; position < slots.size(); ++position)
    if (slots[position])
      keyed.emplace_back(text_of(slots[position]), static_cast<std::uint32_t>(position));
  std::sort(keyed.begin(), keyed.end());
  for (const auto& [text, position] : keyed) append(position);
}

std::vector<std::uint32_t> OrderedIndex::between(std::string_view from, std::string_view to,
                                                 const std::vector<Row>& slots) const {
  return positions_from(first_not_before([&](std::uint32_t entry) {
                          return !from.empty() && text_at(entry, slots) < from;
                        }),
                        first_not_before([&](std::uint32_t entry) {
                          return to.empty() || text_at(entry, slots) <= to;
                        }));
}

std::vector<std::uint32_t> OrderedIndex::reading(std::string_view text,
                                                 const std::vector<Row>& slots) const {
  return positions_from(
      first_not_before([&](std::uint32_t entry) { return text_at(entry, slots) < text; }),
      first_not_before([&](std::uint32_t entry) { return text_at(entry, slots) <= text; }));
}

std::vector<std::uint32_t> OrderedIndex::positions_from(Place first, Place end) const {
  std::vector<std::uint32_t> found;
  for (std::size_t b = first.block; b < blocks_.size() && b <= end.block; ++b) {
    const std::size_t start = b == first.block ? first.entry : 0;
    const std::size_t stop = b == end.block ? end.entry : blocks_[b].size();
    for (std::size_t entry = start; entry < stop; ++entry) found.push_back(blocks_[b][entry]);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace quelvo::store
