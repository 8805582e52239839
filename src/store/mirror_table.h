#pragma once
// The in-memory rows of one table: kept in the order keys were first added, found by key through a
// flat hash index of positions. Removal leaves a hole that is squeezed out later, so positions stay
// put while a transaction may still need to undo. A table may also be indexed by one text field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_index.h"
#include "store/row.h"

namespace quelvo::store {

class MirrorTable {
 public:
  explicit MirrorTable(std::string name) : name_(std::move(name)) {}
  // Also keeps the rows findable by the text of `indexed_field`.
  MirrorTable(std::string name, std::string_view indexed_field)
      : name_(std::move(name)), by_field_(std::in_place, indexed_field) {}

  const std::string& name() const { return name_; }
  std::size_t count() const { return live_; }
  // Rows marked `insert` or `update`: changes not yet sent. Kept as rows come and go, because the
  // connection notice asks for it on every screen.
  std::size_t unsent_count() const { return unsent_; }
  const Row* find(std::string_view key) const;

  // Sets the row under its key: a known key keeps its place, a new one goes last. Answers the
  // position used and the row it replaced (empty when new).
  std::pair<std::size_t, Row> set(Row row);
  // Removes the key, leaving a hole. Answers its position and the removed row (empty if absent).
  std::pair<std::size_t, Row> erase(std::string_view key);
  // Puts a row back into the hole it left (undo of an erase), or replaces what is there.
  void restore(std::size_t position, Row row);
  void clear();
  // Opening: rows straight from the database, whose keys are already unique per table, go in
  // without the index; finish_loading builds it once at the end.
  void append_loaded(Row row) {
    count_in(row);
    slots_.push_back(std::move(row));
    ++live_;
  }
  void finish_loading();
  // Squeezes out holes once they outnumber the rows; never call while an undo may still happen.
  void compact_if_sparse();

  template <typename F>
  void for_each(F&& visit) const {
    for (const Row& row : slots_)
      if (row) visit(row);
  }
  std::vector<Row> rows() const;
  // Whether rows_with finds rows of this field without a walk.
  bool indexes(const FieldKey& field) const {
    return by_field_ && by_field_->field().id() == field.id();
  }
  // The rows whose field holds exactly this text, in table order: through the index when the
  // field is the indexed one, else by walking the table.
  std::vector<Row> rows_with(const FieldKey& field, std::string_view text) const;

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  // A position plus a few bits of the key's hash, so most probes are settled without reading the
  // row itself (which is a cache miss on a large table).
  struct Entry {
    std::uint32_t position = kEmpty;
    std::uint32_t hash_bits = 0;
  };
  std::size_t slot_for(std::string_view key, std::size_t hash) const;
  void index_insert(std::string_view key, std::uint32_t position);
  void index_remove(std::string_view key);
  void rebuild_index(std::size_t capacity);
  void count_in(const Row& row);
  void count_out(const Row& row);

  std::string name_;
  std::vector<Row> slots_;
  std::size_t live_ = 0;
  std::size_t unsent_ = 0;
  std::vector<Entry> index_;  // open addressing, linear probing
  std::optional<FieldIndex> by_field_;
};

}  // namespace quelvo::store
