#pragma once
// Positions of a table's rows in the order of the text one of their fields holds, so that the
// rows of one month are found among years of them without a walk. A value that is not text reads
// as empty text, as the rules read a missing or odd day.
//
// Entries are bare 4-byte positions, ordered by (text, position): the text is read from the row
// itself. They sit in blocks of bounded size, so a write anywhere in the order moves at most one
// block, and rows synced in any order never cost a move of the whole index.
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/row.h"

namespace quelvo::store {

// The range test the index answers: `from` ≤ text ≤ `to`, an empty bound being open.
inline bool text_between(std::string_view text, std::string_view from, std::string_view to) {
  return (from.empty() || text >= from) && (to.empty() || text <= to);
}

class OrderedIndex {
 public:
  explicit OrderedIndex(std::string_view field) : field_(field) {}

  const FieldKey& field() const { return field_; }
  // The row at `position` is given, since the table's slot may still hold another version of it.
  void add(const Row& row, std::size_t position, const std::vector<Row>& slots);
  void remove(const Row& row, std::size_t position, const std::vector<Row>& slots);
  // All rows again, from the table's slots (empty slots are holes).
  void rebuild(const std::vector<Row>& slots);
  void clear() { blocks_.clear(); }
  // The positions of the rows whose text passes text_between, ascending (table order).
  std::vector<std::uint32_t> between(std::string_view from, std::string_view to,
                                     const std::vector<Row>& slots) const;
  // The positions of the rows whose text is exactly `text`, ascending (table order).
  std::vector<std::uint32_t> reading(std::string_view text, const std::vector<Row>& slots) const;
  // Calls visit(position) from the greatest text down (the later position first among equal
  // texts) while it answers true: the latest rows of years of them, without sorting them all.
  template <class F>
  void descending(F&& visit) const {
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block)
      for (auto entry = block->rbegin(); entry != block->rend(); ++entry)
        if (!visit(*entry)) return;
  }

 private:
  using Block = std::vector<std::uint32_t>;
  // A place in the order: a block and an entry in it.
  struct Place {
    std::size_t block = 0;
    std::size_t entry = 0;
  };
  // The first place whose entry does not come before the probe; `comes_before(entry)` says
  // whether the entry at a position comes before it.
  template <class ComesBefore>
  Place first_not_before(ComesBefore comes_before) const;
  // The entries from `first` up to `end`, ascending by position.
  std::vector<std::uint32_t> positions_from(Place first, Place end) const;
  void append(std::uint32_t position);
  void rebuild_by_sorting(const std::vector<Row>& slots);
  std::string_view text_at(std::uint32_t position, const std::vector<Row>& slots) const;
  std::string_view text_of(const Row& row) const { return row[field_].str(); }

  FieldKey field_;
  std::vector<Block> blocks_;  // in order; none empty, none above kBlockSize entries
};

}  // namespace quelvo::store
