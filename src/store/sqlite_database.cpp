/*
 * Opens one SQLite connection, runs SQL on it and turns failures into StoreError. Writes with
 * parameters go through run, which tells the observer and keeps up to 64 prepared statements for
 * reuse; reads go through query, which prepares and finalizes a statement on each call. The
 * connection is opened without SQLite's own mutex, so two threads must not use it at the same
 * time.
 */
#include "store/sqlite_database.h"

namespace quelvo::store {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  int status =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // A failed open can still yield a handle, which holds the message and must be closed. It is
  // closed at this point because a constructor that throws gets no destructor call.
  if (status != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(message);
  }
  // Waits up to five seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
}

SqliteDatabase::~SqliteDatabase() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteDatabase::fail() { throw StoreError(sqlite3_errmsg(db_)); }

void SqliteDatabase::execute(std::string_view sql) {
  std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw StoreError(error);
  }
}

sqlite3_stmt* SqliteDatabase::prepared(const std::string& sql) {
  // A statement found or stored in the map belongs to it; one prepared when the map is full
  // belongs to the caller, which must finalize it.
  if (auto found = statements_.find(sql); found != statements_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &statement, nullptr) != SQLITE_OK)
    fail();
  // Bulk statements of odd sizes are used once; only the common shapes are worth keeping.
  if (statements_.size() < 64) statements_.emplace(sql, statement);
  return statement;
}

void SqliteDatabase::run(const std::string& sql, const std::vector<std::string_view>& values) {
  if (observer_) observer_(sql);
  sqlite3_stmt* statement = prepared(sql);
  bool kept = statements_.count(sql) != 0;
  // Runs on every way out, a throw included. Bindings are cleared because a kept statement would
  // otherwise hold pointers into the caller's text.
  struct Finish {
    sqlite3_stmt* statement;
    bool kept;
    ~Finish() {
      if (kept) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
      } else {
        sqlite3_finalize(statement);
      }
    }
  } finish{statement, kept};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLITE_STATIC makes no copy, so the viewed bytes must outlive the stepping. Parameters count
    // from 1.
    if (sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].data(),
                          static_cast<int>(values[i].size()), SQLITE_STATIC) != SQLITE_OK)
      fail();
  }
  int status;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (status != SQLITE_DONE) fail();
}

void SqliteDatabase::query(std::string_view sql, const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK)
    fail();
  // Finalizes the statement even when the callback throws.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
  int status;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
  if (status != SQLITE_DONE) fail();
}

bool SqliteDatabase::table_exists(std::string_view name) {
  bool found = false;
  query("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (text && name == text) found = true;
  });
  return found;
}

}  // namespace quelvo::store
