#pragma once
// What the store generators share: a writer of rows straight into a new `filas` table, made-up
// record ids, and the day and time-stamp texts of generated records.
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>

namespace quelvo::bench {

inline std::string fake_uuid(std::mt19937_64& random) {
  static const char* hex = "0123456789abcdef";
  std::string id = "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx";
  for (char& c : id)
    if (c == 'x') c = hex[random() & 15];
  return id;
}

// Day n of a calendar of 28-day months from 2021-01-01: plain to compute, and a real day text.
inline std::string day(int n) {
  int year = 2021 + n / 336, month = 1 + (n / 28) % 12, d = 1 + n % 28;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, d);
  return text;
}

inline std::string stamp(const std::string& fecha) { return fecha + "T14:03:11.123Z"; }

// Replaces the file with a new one and writes every row in one transaction, committed when the
// writer goes away.
class Writer {
 public:
  explicit Writer(const char* file) {
    std::remove(file);
    sqlite3_open(file, &db_);
    sqlite3_exec(db_,
                 "CREATE TABLE filas (tabla TEXT NOT NULL, clave TEXT NOT NULL, datos TEXT NOT "
                 "NULL, PRIMARY KEY (tabla, clave)); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT INTO filas VALUES (?1, ?2, ?3)", -1, &insert_, nullptr);
  }
  ~Writer() {
    sqlite3_finalize(insert_);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void row(const char* tabla, const std::string& clave, const std::string& datos) {
    sqlite3_bind_text(insert_, 1, tabla, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 2, clave.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 3, datos.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
    ++written;
  }
  long written = 0;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace quelvo::bench
