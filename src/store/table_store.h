#pragma once
// The table store: eleven named tables of JSON rows, all kept in one SQLite table `filas` and
// mirrored in memory. Reads never touch the disk; every write goes to the mirror and the file.
// Each operation, or each transaction of operations, commits as one SQLite transaction; when the
// commit fails the mirror is put back as it was for every key the failed work touched.
#include <array>
#include <boost/json/object.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/background_checkpoints.h"
#include "store/mirror_table.h"
#include "store/row.h"
#include "store/sqlite_database.h"
#include "store/table_set.h"

namespace quelvo::store {

class TableStore;

// A row encoded, with the JSON text it is stored as, ahead of the write that stores it. A large
// row (a security copy is the whole data) is made ready without the application's lock, so the
// lock is held only while the database writes it.
struct PreparedRow {
  Row row;
  std::string text;  // empty: made when the row is written
};

// The rows a lookup selects, in mirror order. A lookup by an indexed field chooses its rows at
// once; the others test each row when asked.
class Selection {
 public:
  Selection(const MirrorTable& table, std::function<bool(const Row&)> test)
      : table_(&table), test_(std::move(test)) {}
  explicit Selection(std::vector<Row> chosen) : chosen_(std::move(chosen)) {}
  std::vector<Row> to_array() const;
  std::size_t count() const;

 private:
  const MirrorTable* table_ = nullptr;
  std::function<bool(const Row&)> test_;
  std::vector<Row> chosen_;
};

class WhereClause {
 public:
  WhereClause(const MirrorTable& table, std::string_view field) : table_(&table), field_(field) {}
  Selection equals(boost::json::value value) const;
  Selection any_of(std::vector<boost::json::value> values) const;

 private:
  const MirrorTable* table_;
  FieldKey field_;
};

class TableHandle {
 public:
  TableHandle(TableStore& store, MirrorTable& table) : store_(&store), table_(&table) {}

  const std::string& name() const { return table_->name(); }
  // The mirror's own row, or null. Valid until the next write to this key; copy the Row to keep it.
  const Row* get(std::string_view key) const { return table_->find(key); }
  const Row* get(std::int64_t key) const;
  std::vector<Row> to_array() const { return table_->rows(); }
  std::size_t count() const { return table_->count(); }
  // Rows whose `sync_state` is `insert` or `update`, without a scan.
  std::size_t unsent_count() const { return table_->unsent_count(); }
  template <typename F>
  void for_each(F&& visit) const {
    table_->for_each(std::forward<F>(visit));
  }
  // The rows whose field's text is from `from` to `to` (an empty bound is open), in table order;
  // `fecha` of the dated records is found through an index, any other field by a walk.
  template <typename F>
  void for_each_between(const FieldKey& field, std::string_view from, std::string_view to,
                        F&& visit) const {
    table_->for_each_between(field, from, to, std::forward<F>(visit));
  }
  // The rows whose field reads as one of `texts` (a value that is not text reads as empty text),
  // in table order; found through the same index as for_each_between.
  template <typename F>
  void for_each_reading(const FieldKey& field, std::initializer_list<std::string_view> texts,
                        F&& visit) const {
    table_->for_each_reading(field, texts, std::forward<F>(visit));
  }
  // The rows whose field holds exactly this text, in table order; see `where` for the index.
  template <typename F>
  void for_each_with_text(const FieldKey& field, std::string_view text, F&& visit) const {
    table_->for_each_with_text(field, text, std::forward<F>(visit));
  }
  // Whether for_each_with_text finds rows of this field without a walk.
  bool indexes(const FieldKey& field) const { return table_->indexes(field); }
  // The rows from the greatest text of the field down, while visit(row) answers true; the latest
  // `fecha` first through the index by day.
  template <typename F>
  void for_each_descending(const FieldKey& field, F&& visit) const {
    table_->for_each_descending(field, std::forward<F>(visit));
  }
  // The rows whose field holds exactly this value, in table order; see `where` for the indexes.
  template <typename F>
  void for_each_equal(const FieldKey& field, const boost::json::value& value, F&& visit) const {
    table_->for_each_equal(field, value, std::forward<F>(visit));
  }

  // Keeps a watcher in step with the table's rows, those already in it first.
  void watch(RowWatcher& watcher) { table_->watch(watcher); }
  void unwatch(RowWatcher& watcher) { table_->unwatch(watcher); }

  void put(const boost::json::object& row);
  // The row as put would store it. Touches nothing of the store, so it may run without the lock.
  PreparedRow prepare(const boost::json::object& row) const;
  void put(PreparedRow row);
  void bulk_put(const std::vector<boost::json::object>& rows);
  void bulk_put(std::vector<PreparedRow> rows);
  // Overlays `changes` on the stored row under `key`; 0 when there is no such row.
  int update(std::string_view key, const boost::json::object& changes);
  void remove(std::string_view key);
  void bulk_delete(const std::vector<std::string>& keys);
  void clear();

  // Strict comparison, as Value::equals. `repartos` by `origen_id` with a text and `compras` by
  // `pagada` false are found through an index; every other lookup walks the table.
  WhereClause where(std::string_view field) const { return WhereClause(*table_, field); }
  Selection filter(std::function<bool(const Row&)> test) const {
    return Selection(*table_, std::move(test));
  }

 private:
  TableStore* store_;
  MirrorTable* table_;
};

class TableStore {
 public:
  TableStore();
  ~TableStore();

  // Opens (creating when missing) the database file and loads every row. A file that is not a
  // database, or a row whose text is not JSON, makes it fail without writing anything to the file.
  void abrir(const std::filesystem::path& file);
  bool is_open() const { return db_ != nullptr; }

  TableHandle table(std::string_view name);
  TableHandle operator[](std::string_view name) { return table(name); }

  // Runs `work` so that all its writes commit together or not at all. Nested calls join the
  // outer one. Notifications of the operations inside are delivered after the commit.
  template <typename F>
  decltype(auto) transaction(F&& work) {
    Scope scope(*this);
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      scope.commit();
    } else {
      decltype(auto) result = work();
      scope.commit();
      return result;
    }
  }

  // Registers a listener called once after every completed operation; answers its remover.
  std::function<void()> subscribe(std::function<void()> listener);
  // Registers a listener called once after every commit with the tables it wrote (all of them
  // after opening); answers its remover.
  std::function<void()> follow_changes(std::function<void(TableSet)> listener);

  // Sees every write statement's text before it runs.
  void observe_statements(std::function<void(const std::string&)> observer);
  // For the memory figures and tests.
  std::size_t rows_outside_tables() const;

 private:
  friend class TableHandle;

  struct Undo {
    MirrorTable* table;
    std::size_t position;
    std::string key;
    Row previous;              // empty: the key did not exist before
    std::vector<Row> cleared;  // the rows a clear removed, in order
    bool was_clear = false;
  };

  class Scope {
   public:
    explicit Scope(TableStore& store);
    ~Scope();
    void commit();

   private:
    TableStore& store_;
    bool outermost_;
    bool done_ = false;
  };

  void write_rows(MirrorTable& table, std::vector<PreparedRow> rows);
  void delete_keys(MirrorTable& table, const std::vector<std::string>& keys, bool bulk);
  void clear_table(MirrorTable& table);
  void completed_operation(const MirrorTable& table);
  void roll_back();
  void notify();
  MirrorTable* find_table(std::string_view name);
  void load_rows(const std::filesystem::path& file);
  Row make_row(const MirrorTable& table, const boost::json::object& fields) const;

  std::unique_ptr<SqliteDatabase> db_;
  std::unique_ptr<BackgroundCheckpoints> checkpoints_;  // closes before db_
  std::vector<std::unique_ptr<MirrorTable>> tables_;
  std::map<std::string, MirrorTable, std::less<>> other_tables_;
  int depth_ = 0;
  std::vector<Undo> undo_;
  std::size_t pending_notifications_ = 0;
  TableSet pending_tables_;
  std::map<std::uint64_t, std::function<void()>> listeners_;
  std::map<std::uint64_t, std::function<void(TableSet)>> change_listeners_;
  std::uint64_t next_listener_ = 0;
};

}  // namespace quelvo::store
