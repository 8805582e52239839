/*
 * Answers lookups from the tables in memory and sends each write to both SQLite and memory. Writes
 * end in write_rows, delete_keys or clear_table, which open a Scope, run the SQL, change the
 * mirror and note in undo_ how to reverse it. The outermost Scope owns the SQLite transaction: its
 * commit delivers the gathered notifications, and its destructor, when no commit succeeded,
 * replays undo_ backwards. A write needs an earlier successful abrir. The shared state has no lock
 * of its own, so callers must keep threads apart.
 */
#include "store/table_store.h"

#include <algorithm>

#include "store/row_loading.h"
#include "store/statements.h"

namespace quelvo::store {
namespace {

// The lookups that run on every correction or render, over tables that grow by the million, are
// kept indexed: a delivery's or a collection's split rows by its id, the records a period's reports
// read by their day (so a month's figures read that month's rows only), the purchases still
// unpaid, the orders by state (the few still open among years of delivered ones), and the
// deliveries and collections of one customer, which the customer's page and traceability list.
struct TableIndexes {
  std::string_view table;
  IndexedFields fields;
};
constexpr TableIndexes kTableIndexes[] = {
    {"entregas", {.by_text = "cliente_id", .by_order = "fecha"}},
    {"cobros", {.by_text = "cliente_id", .by_order = "fecha"}},
    {"repartos", {.by_text = "origen_id"}},
    {"compras", {.by_order = "fecha", .by_false = "pagada"}},
    {"movimientos", {.by_order = "fecha"}},
    {"preventas", {.by_order = "estado"}},
};

std::unique_ptr<MirrorTable> make_table(std::string_view name) {
  for (const TableIndexes& indexed : kTableIndexes)
    if (indexed.table == name)
      return std::make_unique<MirrorTable>(std::string(name), indexed.fields);
  return std::make_unique<MirrorTable>(std::string(name));
}

}  // namespace

// ---- Lookups ----------------------------------------------------------------------------------

std::vector<Row> Selection::to_array() const {
  // A null table marks a selection whose rows were chosen beforehand; otherwise each call walks
  // the table again and sees its rows as they are then.
  if (table_ == nullptr) return chosen_;
  std::vector<Row> out;
  table_->for_each([&](const Row& row) {
    if (test_(row)) out.push_back(row);
  });
  return out;
}

std::size_t Selection::count() const {
  if (table_ == nullptr) return chosen_.size();
  std::size_t n = 0;
  table_->for_each([&](const Row& row) { n += test_(row) ? 1 : 0; });
  return n;
}

Selection WhereClause::equals(boost::json::value value) const {
  // Rows the table can find by itself are gathered now, so later writes add none to this
  // selection. The other branch waits until the selection is asked.
  if (table_->finds(field_, value)) {
    std::vector<Row> chosen;
    table_->for_each_equal(field_, value, [&](const Row& row) { chosen.push_back(row); });
    return Selection(std::move(chosen));
  }
  return Selection(*table_, [field = field_, value = std::move(value)](const Row& row) {
    return row[field].equals(value);
  });
}

Selection WhereClause::any_of(std::vector<boost::json::value> values) const {
  // Lists among the values count as their elements, one level deep.
  std::vector<boost::json::value> flat;
  // The values 1 and [2, 3] become 1, 2, 3.
  for (auto& v : values) {
    if (v.is_array())
      flat.insert(flat.end(), v.get_array().begin(), v.get_array().end());
    else
      flat.push_back(std::move(v));
  }
  return Selection(*table_, [field = field_, flat = std::move(flat)](const Row& row) {
    Value field_value = row[field];
    return std::any_of(flat.begin(), flat.end(),
                       [&](const boost::json::value& v) { return field_value.equals(v); });
  });
}

// ---- Table operations -------------------------------------------------------------------------

const Row* TableHandle::get(std::int64_t key) const { return table_->find(std::to_string(key)); }

void TableHandle::put(const boost::json::object& row) {
  put(PreparedRow{store_->make_row(*table_, row), {}});
}

PreparedRow TableHandle::prepare(const boost::json::object& row) const {
  Row encoded = store_->make_row(*table_, row);
  // With the text already made, write_rows has no encoding left to do.
  std::string text = encoded.to_json();
  return {std::move(encoded), std::move(text)};
}

void TableHandle::put(PreparedRow row) {
  std::vector<PreparedRow> one;
  one.push_back(std::move(row));
  store_->write_rows(*table_, std::move(one));
}

void TableHandle::bulk_put(std::vector<PreparedRow> rows) {
  // An empty list opens no transaction and notifies nobody.
  if (rows.empty()) return;
  store_->write_rows(*table_, std::move(rows));
}

void TableHandle::bulk_put(const std::vector<boost::json::object>& rows) {
  if (rows.empty()) return;
  std::vector<PreparedRow> encoded;
  encoded.reserve(rows.size());
  // All rows are encoded before the write begins, so one without a key throws with nothing yet
  // written.
  for (const auto& row : rows) encoded.push_back({store_->make_row(*table_, row), {}});
  store_->write_rows(*table_, std::move(encoded));
}

int TableHandle::update(std::string_view key, const boost::json::object& changes) {
  const Row* existing = table_->find(key);
  if (existing == nullptr) return 0;
  boost::json::object merged = existing->to_object();
  // The overlay is shallow: a nested object in the changes replaces the stored one whole. The row
  // stays under the given key, even if the changes carry another id.
  for (const auto& change : changes) merged[change.key()] = change.value();
  put(PreparedRow{Row::from_object(merged, key), {}});
  return 1;
}

void TableHandle::remove(std::string_view key) {
  store_->delete_keys(*table_, {std::string(key)}, false);
}

void TableHandle::bulk_delete(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  store_->delete_keys(*table_, keys, true);
}

void TableHandle::clear() { store_->clear_table(*table_); }

// ---- Transactions -----------------------------------------------------------------------------

TableStore::Scope::Scope(TableStore& store) : store_(store), outermost_(store.depth_ == 0) {
  if (!store.db_) throw StoreError("La base de datos no está abierta");
  // IMMEDIATE takes SQLite's write lock at the start, so a competing writer is met now and not
  // halfway through the work.
  if (outermost_) store.db_->execute("BEGIN IMMEDIATE");
  // Raised only after BEGIN succeeds: a constructor that throws has no destructor call to lower it
  // again.
  ++store.depth_;
}

void TableStore::Scope::commit() {
  // If COMMIT throws, done_ is still false and the destructor rolls everything back.
  if (outermost_) store_.db_->execute("COMMIT");
  done_ = true;
  --store_.depth_;
  // A nested scope leaves its undo entries and notifications to the outermost one.
  if (!outermost_) return;
  // The undo entries hold row positions, so they are dropped before the tables are compacted.
  // Listeners come last, when depth_ is back to zero and a write of theirs opens its own
  // transaction.
  store_.undo_.clear();
  for (auto& table : store_.tables_) table->compact_if_sparse();
  store_.notify();
}

TableStore::Scope::~Scope() {
  if (done_) return;
  --store_.depth_;
  if (!outermost_) return;
  try {
    store_.db_->execute("ROLLBACK");
  } catch (const StoreError&) {
    // SQLite may already have ended the transaction itself; the mirror is what matters here.
  }
  store_.roll_back();
}

void TableStore::roll_back() {
  // Newest first, so each step meets the table as its write left it. If a new key was put twice,
  // the first step brings back the earlier row and the second erases it.
  for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
    if (undo->was_clear) {
      for (std::size_t i = 0; i < undo->cleared.size(); ++i)
        undo->table->restore(i, undo->cleared[i]);
    } else if (undo->previous) {
      undo->table->restore(undo->position, undo->previous);
    } else {
      undo->table->erase(undo->key);
    }
  }
  undo_.clear();
  pending_notifications_ = 0;
  pending_tables_ = {};
}

void TableStore::completed_operation(const MirrorTable& table) {
  ++pending_notifications_;
  pending_tables_.add(TableSet::of(table.name()));
}

void TableStore::notify() {
  // Two puts to cobros in one transaction call each plain listener twice and each change listener
  // once. The counts are emptied before the calls, so a write made by a listener does not deliver
  // them again.
  std::size_t times = std::exchange(pending_notifications_, 0);
  const TableSet tables = std::exchange(pending_tables_, {});
  for (std::size_t i = 0; i < times; ++i) {
    // A copy, so a listener may subscribe or remove itself during the call; one removed meanwhile
    // is still called in this round.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener();
  }
  if (tables.empty()) return;
  auto listeners = change_listeners_;
  for (auto& [id, listener] : listeners) listener(tables);
}

std::function<void()> TableStore::subscribe(std::function<void()> listener) {
  std::uint64_t id = next_listener_++;
  listeners_.emplace(id, std::move(listener));
  // The remover holds a bare pointer to the store and must not be called after it is gone. Calling
  // it twice is harmless, as ids are not reused.
  return [this, id] { listeners_.erase(id); };
}

std::function<void()> TableStore::follow_changes(std::function<void(TableSet)> listener) {
  std::uint64_t id = next_listener_++;
  change_listeners_.emplace(id, std::move(listener));
  return [this, id] { change_listeners_.erase(id); };
}

// ---- Writes -----------------------------------------------------------------------------------

Row TableStore::make_row(const MirrorTable& table, const boost::json::object& fields) const {
  const char* key_field = table.name() == "meta" ? "key" : "id";
  auto found = fields.find(key_field);
  // A missing key field and a value key_text cannot turn into a key both end in the throw below.
  std::optional<std::string> key = found == fields.end() ? std::nullopt : key_text(found->value());
  if (!key) throw StoreError("La fila de " + table.name() + " no tiene " + key_field);
  return Row::from_object(fields, *key);
}

void TableStore::write_rows(MirrorTable& table, std::vector<PreparedRow> rows) {
  Scope scope(*this);
  bool bulk = rows.size() > 1;
  // 650 rows go out as statements of 300, 300 and 50; a single row uses the fixed kPut.
  std::size_t chunk = bulk ? statements::kRowsPerBulkPut : 1;
  for (std::size_t start = 0; start < rows.size(); start += chunk) {
    std::size_t end = std::min(rows.size(), start + chunk);
    // The texts of a bulk write are made a chunk at a time, so a restore never holds them all.
    std::vector<std::string_view> values;
    values.reserve((end - start) * 3);
    for (std::size_t i = start; i < end; ++i) {
      if (rows[i].text.empty()) rows[i].text = rows[i].row.to_json();
      // These are views into rows, so texts and keys must stay in place until run returns.
      values.insert(values.end(), {table.name(), rows[i].row.key(), rows[i].text});
    }
    db_->run(bulk ? statements::bulk_put(end - start) : statements::kPut, values);
    for (std::size_t i = start; i < end; ++i) {
      // The key is copied before the row is moved into the mirror. The mirror changes only after
      // the SQL succeeded, and a later chunk's failure is undone through undo_.
      std::string key(rows[i].row.key());
      rows[i].text = {};
      auto [position, previous] = table.set(std::move(rows[i].row));
      undo_.push_back({&table, position, std::move(key), std::move(previous), {}, false});
    }
  }
  completed_operation(table);
  scope.commit();
}

void TableStore::delete_keys(MirrorTable& table, const std::vector<std::string>& keys, bool bulk) {
  Scope scope(*this);
  // 1200 keys go out as 500, 500 and 200.
  std::size_t chunk = statements::kKeysPerBulkDelete;
  for (std::size_t start = 0; start < keys.size(); start += chunk) {
    std::size_t end = std::min(keys.size(), start + chunk);
    std::vector<std::string_view> values{table.name()};
    for (std::size_t i = start; i < end; ++i) values.push_back(keys[i]);
    db_->run(bulk ? statements::bulk_delete(end - start) : statements::kDelete, values);
    for (std::size_t i = start; i < end; ++i) {
      auto [position, previous] = table.erase(keys[i]);
      // A key that was not there needs no undo, yet the operation still counts and notifies.
      if (previous) undo_.push_back({&table, position, keys[i], std::move(previous), {}, false});
    }
  }
  completed_operation(table);
  scope.commit();
}

void TableStore::clear_table(MirrorTable& table) {
  Scope scope(*this);
  db_->run(statements::kClear, {table.name()});
  // The rows are saved before the mirror is emptied, in order, so that roll_back can restore each
  // at its index.
  undo_.push_back({&table, 0, {}, Row(), table.rows(), true});
  table.clear();
  completed_operation(table);
  scope.commit();
}

// ---- Opening ----------------------------------------------------------------------------------

TableStore::TableStore() {
  for (std::string_view name : kTableNames) tables_.push_back(make_table(name));
}

TableStore::~TableStore() = default;

MirrorTable* TableStore::find_table(std::string_view name) {
  for (auto& table : tables_)
    if (table->name() == name) return table.get();
  return nullptr;
}

TableHandle TableStore::table(std::string_view name) {
  MirrorTable* table = find_table(name);
  if (table == nullptr) throw StoreError("Tabla desconocida: " + std::string(name));
  // Taking a handle counts as reading the table, even if it is then only written. A handle taken
  // before a recording began is not noted by it.
  note_reading(name);
  return TableHandle(*this, *table);
}

void TableStore::observe_statements(std::function<void(const std::string&)> observer) {
  // The observer belongs to the open connection, so it is registered after abrir and a reopening
  // starts without one.
  if (db_) db_->observe(std::move(observer));
}

std::size_t TableStore::rows_outside_tables() const {
  std::size_t n = 0;
  for (const auto& [name, table] : other_tables_) n += table.count();
  return n;
}

void TableStore::load_rows(const std::filesystem::path& file) {
  MirrorTable* current = nullptr;
  load_stored_rows(*db_, file, [&](std::string_view tabla, Row row) {
    // Consecutive rows of one table share a single lookup. The pointer stays good while
    // other_tables_ grows, since a std::map does not move its elements.
    if (current == nullptr || current->name() != tabla) {
      current = find_table(tabla);
      if (current == nullptr)
        current = &other_tables_.try_emplace(std::string(tabla), std::string(tabla)).first->second;
    }
    current->append_loaded(std::move(row));
  });
  std::vector<MirrorTable*> loaded;
  for (auto& table : tables_) loaded.push_back(table.get());
  for (auto& [name, table] : other_tables_) loaded.push_back(&table);
  finish_loading(loaded);
}

void TableStore::abrir(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  // Opened before the old connection is let go, so a failed open leaves the store as it was.
  auto db = std::make_unique<SqliteDatabase>(file);
  checkpoints_.reset();
  db_ = std::move(db);
  try {
    // Everything is read before anything is written, so a file that fails here stays untouched.
    if (db_->table_exists("filas")) load_rows(file);
    // Switching to WAL alters the file, so it comes after the load. With synchronous=FULL each
    // commit is synced to disk.
    db_->execute("PRAGMA journal_mode=WAL");
    db_->execute("PRAGMA synchronous=FULL");
    db_->execute(statements::kCreate);
    checkpoints_ = std::make_unique<BackgroundCheckpoints>(db_->handle(), file);
  } catch (...) {
    // The checkpoints use the connection's handle and so go first. The store is left closed and
    // empty.
    checkpoints_.reset();
    db_.reset();
    for (auto& table : tables_) table->clear();
    other_tables_.clear();
    throw;
  }
  // Opening counts as one operation that touched every table, even if the file held no rows.
  ++pending_notifications_;
  pending_tables_ = TableSet::all();
  notify();
}

}  // namespace quelvo::store
