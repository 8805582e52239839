#pragma once
// The in-memory rows of one table: kept in the order keys were first added, found by key through a
// flat hash index of positions. Removal leaves a hole that is squeezed out later, so positions stay
// put while a transaction may still need to undo. A table may also keep indexes of some fields (see
// IndexedFields), and watchers kept in step with its rows.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_index.h"
#include "store/flag_index.h"
#include "store/ordered_index.h"
#include "store/row.h"
#include "store/row_watcher.h"

namespace quelvo::store {

// The fields a table keeps indexed; an empty name for none.
struct IndexedFields {
  std::string_view by_text = {};   // rows found by the exact text the field holds
  std::string_view by_order = {};  // rows visited by a range of the text the field holds
  std::string_view by_false = {};  // rows whose field is exactly false
};

class MirrorTable {
 public:
  explicit MirrorTable(std::string name, IndexedFields indexed = {});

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
    tally_in(row);
    slots_.push_back(std::move(row));
    ++live_;
  }
  // The index by key and the indexes of fields read the rows only, each its own structure, so the
  // two may be built at the same time.
  void finish_loading_keys();
  void finish_loading_fields();
  // Squeezes out holes once they outnumber the rows; never call while an undo may still happen.
  void compact_if_sparse();

  template <typename F>
  void for_each(F&& visit) const {
    for (const Row& row : slots_)
      if (row) visit(row);
  }
  std::vector<Row> rows() const;
  // Whether for_each_with_text finds rows of this field without a walk.
  bool indexes(const FieldKey& field) const {
    return by_field_ && by_field_->field().id() == field.id();
  }
  // Visits the rows whose field holds exactly this text, in table order: through the index when
  // the field is the one indexed by text, else by walking the table.
  template <typename F>
  void for_each_with_text(const FieldKey& field, std::string_view text, F&& visit) const {
    if (!indexes(field)) {
      for_each([&](const Row& row) {
        if (row[field].is_string() && row[field].str() == text) visit(row);
      });
      return;
    }
    for (std::size_t position : by_field_->positions(text, slots_)) visit(slots_[position]);
  }
  // Whether for_each_equal finds the rows holding this value without a walk.
  bool finds(const FieldKey& field, const boost::json::value& value) const {
    return (value.is_string() && indexes(field)) ||
           (value.is_bool() && !value.get_bool() && by_false_ &&
            by_false_->field().id() == field.id());
  }
  // Visits the rows whose field holds exactly this value (Value::equals), in table order.
  template <typename F>
  void for_each_equal(const FieldKey& field, const boost::json::value& value, F&& visit) const {
    if (!finds(field, value)) {
      for_each([&](const Row& row) {
        if (row[field].equals(value)) visit(row);
      });
    } else if (value.is_string()) {
      for_each_with_text(field, value.get_string(), visit);
    } else {
      for (std::uint32_t position : by_false_->positions()) visit(slots_[position]);
    }
  }
  // Visits the rows whose field's text passes text_between (a value that is not text reads as
  // empty text), in table order: through the index when the field is the one kept in order,
  // else by walking the table.
  template <typename F>
  void for_each_between(const FieldKey& field, std::string_view from, std::string_view to,
                        F&& visit) const {
    if (!by_order_ || by_order_->field().id() != field.id()) {
      for_each([&](const Row& row) {
        if (text_between(row[field].str(), from, to)) visit(row);
      });
      return;
    }
    for (std::uint32_t position : by_order_->between(from, to, slots_)) visit(slots_[position]);
  }
  // Visits the rows whose field reads as one of `texts` (a value that is not text reads as empty
  // text), in table order: through the index when the field is the one kept in order, else by
  // walking the table.
  template <typename F>
  void for_each_reading(const FieldKey& field, std::initializer_list<std::string_view> texts,
                        F&& visit) const {
    const auto reads_one = [&](const Row& row) {
      return std::find(texts.begin(), texts.end(), row[field].str()) != texts.end();
    };
    if (!by_order_ || by_order_->field().id() != field.id()) {
      for_each([&](const Row& row) {
        if (reads_one(row)) visit(row);
      });
      return;
    }
    std::vector<std::uint32_t> positions;
    for (std::string_view text : texts) {
      const std::vector<std::uint32_t> reading = by_order_->reading(text, slots_);
      positions.insert(positions.end(), reading.begin(), reading.end());
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (std::uint32_t position : positions) visit(slots_[position]);
  }

  // Visits the rows from the greatest text of the field down while visit(row) answers true:
  // through the index when the field is the one kept in order, else by sorting every row first.
  template <typename F>
  void for_each_descending(const FieldKey& field, F&& visit) const {
    if (by_order_ && by_order_->field().id() == field.id()) {
      by_order_->descending([&](std::uint32_t position) { return visit(slots_[position]); });
      return;
    }
    std::vector<std::uint32_t> positions;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i]) positions.push_back(static_cast<std::uint32_t>(i));
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
      return slots_[a][field].str() > slots_[b][field].str();
    });
    for (std::uint32_t position : positions)
      if (!visit(slots_[position])) return;
  }

  // Shows the watcher every row now in the table, then keeps it in step until unwatch.
  void watch(RowWatcher& watcher);
  void unwatch(RowWatcher& watcher);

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
  // What follows the rows' contents: the unsent count and the watchers.
  void tally_in(const Row& row);
  void tally_out(const Row& row);
  // What follows the rows' positions: the field indexes.
  void place_in(const Row& row, std::size_t position);
  void place_out(const Row& row, std::size_t position);
  void rebuild_field_indexes();

  std::string name_;
  std::vector<Row> slots_;
  std::size_t live_ = 0;
  std::size_t unsent_ = 0;
  std::vector<Entry> index_;  // open addressing, linear probing
  std::optional<FieldIndex> by_field_;
  std::optional<OrderedIndex> by_order_;
  std::optional<FlagIndex> by_false_;
  std::vector<RowWatcher*> watchers_;
};

// Builds the indexes of tables just loaded: those by key on a second thread, those of fields on
// this one.
void finish_loading(const std::vector<MirrorTable*>& tables);

}  // namespace quelvo::store
