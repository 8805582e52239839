#pragma once
// Positions of a table's rows by the text one of their fields holds, so that the split rows of one
// delivery are found among a million without walking them. Only text values are indexed: a lookup
// compares strictly, as `where(field).equals(text)` does, so a number never matches.
//
// Entries are a position and the value's hash, in an open-addressing table: eight bytes a row, and
// moving an entry never needs to read its row.
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/row.h"

namespace quelvo::store {

class FieldIndex {
 public:
  explicit FieldIndex(std::string_view field) : field_(field) {}

  const FieldKey& field() const { return field_; }
  void add(const Row& row, std::size_t position);
  void remove(const Row& row, std::size_t position);
  // All rows again, from the table's slots (empty slots are holes).
  void rebuild(const std::vector<Row>& slots);
  void clear();
  // The positions whose row holds exactly `text` in the field, in ascending order.
  std::vector<std::size_t> positions(std::string_view text, const std::vector<Row>& slots) const;

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Entry {
    std::uint32_t position = kEmpty;
    std::uint32_t hash = 0;
  };
  void insert(Entry entry);
  void grow_for(std::size_t entries);

  FieldKey field_;
  std::vector<Entry> entries_;  // linear probing; size a power of two, at most half full
  std::size_t used_ = 0;
};

}  // namespace quelvo::store
