// Actions on a store whose disk is full: each answers the table store's error, changes nothing
// in memory or in the file, and succeeds once there is room again. The disk is a real small
// tmpfs, so SQLite meets the system's own "no space left".
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "money_fixture.h"
#include "shell/actions/collection_actions.h"
#include "shell/actions/movement_actions.h"
#include "shell/application.h"
#include "store/files.h"
#include "support/small_disk.h"

namespace quelvo::test {
namespace {

struct Action {
  const char* what;
  std::function<shell::ActionResult(shell::AppStore&)> run;
};

const Action kActions[] = {
    {"cobro",
     [](shell::AppStore& store) {
       return shell::guardar_cobro(
           store, args(R"({"clienteId":"c1","fecha":"2026-03-10","monto":150000})"));
     }},
    {"movimiento",
     [](shell::AppStore& store) {
       return shell::guardar_movimiento(
           store, args(R"({"fecha":"2026-03-10","cuenta":4,"tipo":"retiro","monto":2500})"));
     }},
};

// What the program holds in memory: every row of every table and the four kept balances.
std::vector<std::string> held(AppFixture& app) {
  std::vector<std::string> all;
  for (std::string_view table : store::kTableNames)
    for (const store::Row& row : app.tables->table(table).to_array())
      all.push_back(std::string(table) + " " + row.to_json());
  for (int cuenta = 1; cuenta <= 4; ++cuenta)
    all.push_back("saldo " + std::to_string(app.store->balances().balance(cuenta)));
  return all;
}

std::vector<std::string> in_file(const std::filesystem::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT tabla || '/' || clave || ' ' || datos FROM filas ORDER BY rowid",
                     -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW)
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

TEST(UnwritableStore, AnActionOnAFullDiskChangesNothingAndWorksOnceThereIsRoom) {
  for (const Action& action : kActions) {
    SmallDisk disk(4 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "No se pudo montar un disco pequeño: " << disk.refusal();
    AppFixture app(disk.path());
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
    app.tables->table("clientes").put(args(R"({"id":"c1","nombre":"Almacén Don Tito"})"));
    const auto memory = held(app);
    const auto file = in_file(disk.path() / "quelvo.db");

    disk.fill();
    const shell::ActionResult refused = action.run(*app.store);
    EXPECT_FALSE(refused.ok) << action.what;
    EXPECT_EQ(refused.error, "No se pudo guardar: database or disk is full") << action.what;
    EXPECT_EQ(held(app), memory) << action.what;
    EXPECT_EQ(in_file(disk.path() / "quelvo.db"), file) << action.what;

    disk.free_space();
    const shell::ActionResult saved = action.run(*app.store);
    ASSERT_TRUE(saved.ok) << action.what << ": " << saved.error;
    const auto after = held(app);
    EXPECT_NE(after, memory) << action.what;
    app.restart();
    EXPECT_EQ(held(app), after) << action.what;
  }
}

// The system refuses to make a disk read-only while the program holds its file open for writing,
// so a read-only data folder is one that already is when the program starts: it says it cannot
// open the data, leaves the file as it was, and opens it whole once the folder is writable again.
TEST(UnwritableStore, AReadOnlyDataFolderIsNotOpenedAndKeepsItsFile) {
  SmallDisk disk(4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "No se pudo montar un disco pequeño: " << disk.refusal();
  std::vector<std::string> memory;
  {
    AppFixture app(disk.path());
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
    app.tables->table("clientes").put(args(R"({"id":"c1","nombre":"Almacén Don Tito"})"));
    ASSERT_TRUE(kActions[0].run(*app.store).ok);
    memory = held(app);
  }
  const auto bytes = store::read_file(disk.path() / "quelvo.db");
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(disk.set_read_only(true));
  {
    shell::Application program(disk.path() / "quelvo.db");
    program.boot();
    EXPECT_EQ(program.render("/"), "No se pudo abrir los datos de Quelvo.");
  }
  EXPECT_EQ(store::read_file(disk.path() / "quelvo.db"), bytes);
  ASSERT_TRUE(disk.set_read_only(false));
  AppFixture app(disk.path());
  EXPECT_EQ(held(app), memory);
  EXPECT_TRUE(kActions[1].run(*app.store).ok);
}

}  // namespace
}  // namespace quelvo::test
