#pragma once
// A thin owner of one SQLite connection and its prepared statements. Errors become StoreError with
// SQLite's own message, which callers pass on unchanged.
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelvo::store {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqliteDatabase {
 public:
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void execute(std::string_view sql);
  // Runs one statement with its text parameters bound in order ($1, $2, …).
  void run(const std::string& sql, const std::vector<std::string_view>& values);
  // Steps a query, calling `row` with the statement positioned on each result row.
  void query(std::string_view sql, const std::function<void(sqlite3_stmt*)>& row);
  bool table_exists(std::string_view name);
  // Sees the text of every write statement before it runs (tests count statements with it).
  void observe(std::function<void(const std::string&)> observer) {
    observer_ = std::move(observer);
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3_stmt* prepared(const std::string& sql);
  [[noreturn]] void fail();

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  std::function<void(const std::string&)> observer_;
};

}  // namespace quelvo::store
