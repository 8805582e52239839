// Measures one opening of a quelvo.db in a fresh process: either the table store's own open (load
// and parse into the mirror), or the floor it is compared with (the same SQLite scan plus a plain
// JSON parse of each row, keeping nothing). Prints one line: mode, seconds, peak memory, JSON
// bytes.
#include <sqlite3.h>
#include <sys/resource.h>

#include <boost/json/parser.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/table_store.h"

namespace {

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::size_t floor_scan(const char* file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT tabla, clave, datos FROM filas", -1, &s, nullptr);
  boost::json::parser parser;
  std::size_t bytes = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const char* datos = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
    parser.reset();
    parser.write(datos, size);
    boost::json::value parsed = parser.release();
    bytes += size;
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return bytes;
}

std::size_t json_bytes(const char* file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT sum(length(CAST(datos AS BLOB))) FROM filas", -1, &s, nullptr);
  sqlite3_step(s);
  auto bytes = static_cast<std::size_t>(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "floor") != 0 && std::strcmp(argv[1], "abrir") != 0)) {
    std::fprintf(stderr, "uso: %s floor|abrir archivo.db\n", argv[0]);
    return 2;
  }
  std::size_t bytes = json_bytes(argv[2]);
  long before = peak_kib();
  auto start = std::chrono::steady_clock::now();
  if (std::strcmp(argv[1], "floor") == 0) {
    floor_scan(argv[2]);
  } else {
    quelvo::store::TableStore store;
    store.abrir(argv[2]);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %.3f %ld %ld %zu\n", argv[1], seconds, peak_kib(), before, bytes);
    std::fflush(stdout);
    std::_Exit(0);  // the figure is taken; freeing a million rows is not part of opening
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %.3f %ld %ld %zu\n", argv[1], seconds, peak_kib(), before, bytes);
  return 0;
}
