// Measures one opening of a quelvo.db in a fresh process: the table store's own open (load and
// parse into the mirror), or one of the two floors it is compared with: the same SQLite scan plus
// a plain JSON parse of each row into a tree (`floor`), or plus a walk of every field of each row
// by simdjson's on-demand parser (`simdjson`), keeping nothing. Prints one line: mode, seconds,
// peak memory, JSON bytes.
#include <simdjson.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <boost/json/parser.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "store/table_store.h"

namespace {

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The same scan of every stored row that opening makes, handing each row's JSON text to `read`.
template <class Read>
void scan_rows(const char* file, Read&& read) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT tabla, clave, datos FROM filas", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const char* datos = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    read(std::string_view(datos, static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

void floor_scan(const char* file) {
  boost::json::parser parser;
  scan_rows(file, [&](std::string_view datos) {
    parser.reset();
    parser.write(datos.data(), datos.size());
    boost::json::value parsed = parser.release();
  });
}

// Every field of a value, read as the store would read it: texts unescaped, numbers as numbers.
std::size_t walk(simdjson::ondemand::value value) {
  using simdjson::ondemand::json_type;
  std::size_t seen = 0;
  switch (value.type().value()) {
    case json_type::object:
      for (auto field : value.get_object()) {
        seen += field.unescaped_key().value().size();
        seen += walk(field.value().value());
      }
      break;
    case json_type::array:
      for (auto element : value.get_array()) seen += walk(element.value());
      break;
    case json_type::string:
      seen += value.get_string().value().size();
      break;
    case json_type::number:
      seen += static_cast<std::size_t>(value.get_double().value() != 0);
      break;
    case json_type::boolean:
      seen += static_cast<std::size_t>(value.get_bool().value());
      break;
    case json_type::null:
      break;
  }
  return seen;
}

void simdjson_scan(const char* file) {
  simdjson::ondemand::parser parser;
  std::string padded;
  volatile std::size_t sink = 0;
  scan_rows(file, [&](std::string_view datos) {
    // SQLite's text has no room after it for the parser's wide reads.
    padded.assign(datos);
    padded.resize(datos.size() + simdjson::SIMDJSON_PADDING);
    auto document = parser.iterate(padded.data(), datos.size(), padded.size());
    sink = sink + walk(document.get_value().value());
  });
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
  if (argc != 3 || (std::strcmp(argv[1], "floor") != 0 && std::strcmp(argv[1], "simdjson") != 0 &&
                    std::strcmp(argv[1], "abrir") != 0)) {
    std::fprintf(stderr, "uso: %s floor|simdjson|abrir archivo.db\n", argv[0]);
    return 2;
  }
  std::size_t bytes = json_bytes(argv[2]);
  long before = peak_kib();
  auto start = std::chrono::steady_clock::now();
  if (std::strcmp(argv[1], "floor") == 0) {
    floor_scan(argv[2]);
  } else if (std::strcmp(argv[1], "simdjson") == 0) {
    simdjson_scan(argv[2]);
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
