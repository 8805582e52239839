#include "store/row_loading.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "store/row_arena.h"

namespace quelvo::store {
namespace {

// Below this many rows a second connection and thread cost more than they save.
constexpr std::int64_t kRowsWorthSplitting = 20000;

// Each bound on its own: SQLite reads min() or max() of the rowid from one end of the tree, but
// both in one query walk the whole table (150 ms on a million rows).
const std::string kBounds = "SELECT (SELECT min(rowid) FROM filas), (SELECT max(rowid) FROM filas)";
const std::string kEveryRow = "SELECT tabla, clave, datos FROM filas";
const std::string kFirstHalf = "SELECT tabla, clave, datos FROM filas WHERE rowid <= ";
const std::string kSecondHalf = "SELECT tabla, clave, datos FROM filas WHERE rowid > ";

std::string_view text_at(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Reads each row of the query into the arena and hands it to `take` with its table's name.
void read_rows(SqliteDatabase& db, const std::string& sql, RowArena& arena,
               const std::function<void(std::string_view, Row)>& take) {
  db.query(sql, [&](sqlite3_stmt* statement) {
    const std::string_view tabla = text_at(statement, 0);
    const std::string_view clave = text_at(statement, 1);
    std::optional<Row> row = Row::parse(text_at(statement, 2), clave, &arena);
    if (!row)
      throw StoreError("Los datos guardados de " + std::string(tabla) + " / " + std::string(clave) +
                       " no se pueden leer");
    take(tabla, std::move(*row));
  });
}

// The second half, read on its own thread and kept until the first half has been handed over.
class SecondHalf {
 public:
  SecondHalf(const std::filesystem::path& file, std::int64_t after)
      : thread_([this, file, after] { read(file, after); }) {}
  ~SecondHalf() {
    if (thread_.joinable()) thread_.join();
  }
  SecondHalf(const SecondHalf&) = delete;
  SecondHalf& operator=(const SecondHalf&) = delete;

  void hand_over(const std::function<void(std::string_view, Row)>& take) {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    for (Read& read : rows_) take(tables_[read.table], std::move(read.row));
    rows_.clear();
  }

 private:
  struct Read {
    std::size_t table;
    Row row;
  };

  void read(const std::filesystem::path& file, std::int64_t after) {
    try {
      SqliteDatabase db(file);
      RowArena arena;
      std::size_t last = 0;
      read_rows(db, kSecondHalf + std::to_string(after), arena,
                [&](std::string_view tabla, Row row) {
                  if (last >= tables_.size() || tables_[last] != tabla) last = table_index(tabla);
                  rows_.push_back({last, std::move(row)});
                });
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  // Rows of a few tables alternate (a delivery, then its split rows), so each name is kept once.
  std::size_t table_index(std::string_view tabla) {
    auto found = std::find(tables_.begin(), tables_.end(), tabla);
    if (found == tables_.end()) found = tables_.emplace(tables_.end(), tabla);
    return static_cast<std::size_t>(found - tables_.begin());
  }

  std::vector<std::string> tables_;
  std::vector<Read> rows_;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once everything it fills exists
};

}  // namespace

void load_stored_rows(SqliteDatabase& db, const std::filesystem::path& file,
                      const std::function<void(std::string_view tabla, Row row)>& take) {
  // The first query on this connection also recovers a journal left by a crash, before the second
  // connection reads anything.
  std::int64_t first = 0, last = 0;
  db.query(kBounds, [&](sqlite3_stmt* statement) {
    first = sqlite3_column_int64(statement, 0);
    last = sqlite3_column_int64(statement, 1);
  });
  RowArena arena;
  if (last - first < kRowsWorthSplitting) {
    read_rows(db, kEveryRow, arena, take);
    return;
  }
  const std::int64_t middle = first + (last - first) / 2;
  SecondHalf second(file, middle);
  read_rows(db, kFirstHalf + std::to_string(middle), arena, take);
  second.hand_over(take);
}

}  // namespace quelvo::store
