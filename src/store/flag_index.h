#pragma once
// Positions of the rows whose field holds exactly the boolean false, such as the purchases still
// unpaid among years of paid ones, so that they are found without a walk. Positions are kept
// ascending, so the rows come in table order; no row is read to keep them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/row.h"

namespace quelvo::store {

class FlagIndex {
 public:
  explicit FlagIndex(std::string_view field) : field_(field) {}

  const FieldKey& field() const { return field_; }
  void add(const Row& row, std::size_t position);
  void remove(const Row& row, std::size_t position);
  // All rows again, from the table's slots (empty slots are holes).
  void rebuild(const std::vector<Row>& slots);
  void clear() { positions_.clear(); }
  const std::vector<std::uint32_t>& positions() const { return positions_; }

 private:
  bool flagged(const Row& row) const { return row[field_].boolean() == false; }

  FieldKey field_;
  std::vector<std::uint32_t> positions_;  // ascending
};

}  // namespace quelvo::store
