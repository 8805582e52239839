#pragma once
// The money actions on a real store file: an administrator signed in, a known customer, and what
// the file holds read back with SQLite itself, as another program would read it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <string>
#include <vector>

#include "shell/actions/user_actions.h"
#include "shell/app_fixture.h"

namespace quelvo::test {

namespace json = boost::json;

inline json::object args(std::string_view text) { return json::parse(text).as_object(); }

class MoneyActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
    app.tables->table("clientes")
        .put(args(R"({"id":"c1","nombre":"Almacén Don Tito","modalidad":"contrarreembolso",)"
                  R"("updated_at":"2026-01-01T00:00:00.000Z","sync_state":"synced"})"));
  }

  std::filesystem::path file() const { return app.folder.path() / "quelvo.db"; }

  // Every row of `filas`, as "tabla/clave datos", in the order they were first written.
  std::vector<std::string> filas() const {
    return query("SELECT tabla || '/' || clave || ' ' || datos FROM filas ORDER BY rowid");
  }

  // The rows of one table in the file, parsed, in the order they were first written.
  std::vector<json::object> stored(std::string_view tabla) const {
    std::vector<json::object> rows;
    for (const std::string& text :
         query("SELECT datos FROM filas WHERE tabla = '" + std::string(tabla) + "' ORDER BY rowid"))
      rows.push_back(args(text));
    return rows;
  }

  // The split rows of one origin in the file, in account order as written.
  std::vector<json::object> splits_of(std::string_view origen_id) const {
    std::vector<json::object> rows;
    for (json::object& row : stored("repartos"))
      if (row.at("origen_id").as_string() == origen_id) rows.push_back(std::move(row));
    return rows;
  }

  static std::vector<std::int64_t> shares(const std::vector<json::object>& rows) {
    std::vector<std::int64_t> out;
    for (const json::object& row : rows) out.push_back(row.at("monto").to_number<std::int64_t>());
    return out;
  }

  void set_percentages(double a, double b, double c, double d) {
    json::object config = app.store->config()->to_object();
    config["porcentaje_1"] = a;
    config["porcentaje_2"] = b;
    config["porcentaje_3"] = c;
    config["porcentaje_4"] = d;
    app.tables->table("config").put(config);
  }

  void run_sql(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  std::string now_stamp() const { return app.store->now_stamp(); }

  AppFixture app;

 private:
  std::vector<std::string> query(const std::string& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    std::vector<std::string> out;
    while (sqlite3_step(statement) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
  }
};

}  // namespace quelvo::test
