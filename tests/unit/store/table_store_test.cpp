#include "store/table_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "store/statements.h"
#include "support/temp_folder.h"

namespace quelvo::store {
namespace {

namespace json = boost::json;

json::object obj(std::string_view text) { return json::parse(text).as_object(); }

// Reads `filas` straight from the file, as another program would.
std::vector<std::array<std::string, 3>> stored_rows(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT tabla, clave, datos FROM filas ORDER BY rowid", -1, &s, nullptr);
  std::vector<std::array<std::string, 3>> rows;
  while (sqlite3_step(s) == SQLITE_ROW) {
    rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

void run_sql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_close(db);
}

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> keys_of(const std::vector<Row>& rows) {
  std::vector<std::string> keys;
  for (const Row& row : rows) keys.emplace_back(row.key());
  return keys;
}

class TableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.abrir(file);
    unsubscribe = store.subscribe([this] { ++notifications; });
    store.observe_statements([this](const std::string& sql) { statements.push_back(sql); });
  }
  void reopen() {
    reopened = std::make_unique<TableStore>();
    reopened->abrir(file);
  }

  test::TempFolder folder;
  std::filesystem::path file = folder.path() / "config" / "quelvo.db";
  TableStore store;
  std::unique_ptr<TableStore> reopened;
  std::function<void()> unsubscribe;
  int notifications = 0;
  std::vector<std::string> statements;  // write statements seen, in order
};

TEST_F(TableStoreTest, OpeningCreatesTheFolderAndAnEmptyFilasTable) {
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(stored_rows(file).empty());
}

TEST_F(TableStoreTest, MetaDocumentsAreKeyedByTheirKeyField) {
  store["meta"].put(obj(R"({"key":"numeracion","A":9,"B":39,"NCA":0,"NCB":0})"));
  const Row* row = store["meta"].get("numeracion");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->to_object(), obj(R"({"key":"numeracion","A":9,"B":39,"NCA":0,"NCB":0})"));
  auto rows = stored_rows(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "meta");
  EXPECT_EQ(rows[0][1], "numeracion");
  EXPECT_EQ(rows[0][2], R"({"key":"numeracion","A":9,"B":39,"NCA":0,"NCB":0})");
  EXPECT_EQ(statements, std::vector<std::string>{
                            "INSERT INTO filas (tabla, clave, datos) VALUES ($1, $2, $3) ON "
                            "CONFLICT(tabla, clave) DO UPDATE SET datos = excluded.datos"});
  EXPECT_EQ(notifications, 1);
}

TEST_F(TableStoreTest, NumericKeysAreHeldAsText) {
  store["config"].put(obj(R"({"id":1,"nombre_1":"Mercadería"})"));
  ASSERT_NE(store["config"].get(1), nullptr);
  ASSERT_NE(store["config"].get("1"), nullptr);
  EXPECT_EQ(stored_rows(file)[0][1], "1");
}

TEST_F(TableStoreTest, RewritingAKeyKeepsItsPlace) {
  for (const char* id : {"a", "b", "c"}) store["clientes"].put({{"id", id}, {"nombre", id}});
  store["clientes"].put(obj(R"({"id":"a","nombre":"Ana"})"));
  EXPECT_EQ(keys_of(store["clientes"].to_array()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ((*store["clientes"].get("a"))[FieldKey("nombre")].str(), "Ana");
  EXPECT_EQ(stored_rows(file).size(), 3u);
}

TEST_F(TableStoreTest, BulkOperationsAreChunkedAndNotifyOnce) {
  struct Case {
    std::size_t rows;
    std::vector<std::size_t> chunks;
  };
  for (const Case& c : {Case{301, {300, 1}}, Case{0, {}}, Case{600, {300, 300}}}) {
    statements.clear();
    notifications = 0;
    std::vector<json::object> rows;
    for (std::size_t i = 0; i < c.rows; ++i)
      rows.push_back({{"id", "r" + std::to_string(i)}, {"monto", static_cast<int>(i)}});
    store["repartos"].bulk_put(rows);
    ASSERT_EQ(statements.size(), c.chunks.size()) << c.rows;
    for (std::size_t i = 0; i < c.chunks.size(); ++i)
      EXPECT_EQ(statements[i], store::statements::bulk_put(c.chunks[i]));
    EXPECT_EQ(notifications, c.chunks.empty() ? 0 : 1);
  }
  EXPECT_EQ(store["repartos"].count(), 600u);
}

TEST_F(TableStoreTest, BulkDeleteOfAThousandKeysSendsTwoStatements) {
  std::vector<json::object> rows;
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.push_back("k" + std::to_string(i));
    rows.push_back({{"id", keys.back()}});
  }
  store["cobros"].bulk_put(rows);
  statements.clear();
  notifications = 0;
  store["cobros"].bulk_delete(keys);
  EXPECT_EQ(statements, (std::vector<std::string>{store::statements::bulk_delete(500),
                                                  store::statements::bulk_delete(500)}));
  EXPECT_TRUE(statements[0].starts_with("DELETE FROM filas WHERE tabla = $1 AND clave IN ($2, $3"));
  EXPECT_TRUE(statements[0].ends_with("$500, $501)"));
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(store["cobros"].count(), 0u);
  EXPECT_TRUE(stored_rows(file).empty());
}

TEST_F(TableStoreTest, UpdateOverlaysChangesOrAnswersZero) {
  EXPECT_EQ(store["entregas"].update("5", obj(R"({"monto":10})")), 0);
  EXPECT_EQ(notifications, 0);
  EXPECT_TRUE(statements.empty());

  store["entregas"].put(obj(R"({"id":"5","monto":3,"detalle":"x"})"));
  EXPECT_EQ(store["entregas"].update("5", obj(R"({"monto":10,"id":"otro"})")), 1);
  EXPECT_EQ(store["entregas"].get("5")->to_json(), R"({"id":"otro","monto":10,"detalle":"x"})");
  EXPECT_EQ(store["entregas"].get("otro"), nullptr);
}

TEST_F(TableStoreTest, LookupsCompareWithoutTypeConversionAndKeepMirrorOrder) {
  store["entregas"].bulk_put({obj(R"({"id":"1","cliente_id":7,"sync_state":"insert"})"),
                              obj(R"({"id":"2","cliente_id":"7","sync_state":"synced"})"),
                              obj(R"({"id":"3","cliente_id":"7","sync_state":"update"})")});
  auto entregas = store["entregas"];
  EXPECT_EQ(keys_of(entregas.where("cliente_id").equals("7").to_array()),
            (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(entregas.where("cliente_id").equals(7).count(), 1u);
  EXPECT_EQ(entregas.where("sync_state").any_of({"insert", "update"}).count(), 2u);
  EXPECT_EQ(entregas.where("sync_state").any_of({json::array{"insert", "update"}}).count(), 2u);
  EXPECT_EQ(
      entregas.filter([](const Row& r) { return r[FieldKey("cliente_id")].is_number(); }).count(),
      1u);
}

// Drives a table through every kind of change an index must follow: puts, removals, transactions
// rolled back, clears, and removals enough to squeeze the holes out. `check` runs after each step.
void random_changes(TableStore& store, TableHandle table, int steps, int keys,
                    const std::function<json::value()>& make_field, std::string_view field,
                    const std::function<void(int)>& check) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  auto key = [&] { return "r" + std::to_string(pick(keys)); };
  auto put = [&] { table.put({{"id", key()}, {field, make_field()}}); };
  for (int step = 0; step < steps; ++step) {
    switch (pick(6)) {
      case 0:
      case 1:
        put();
        break;
      case 2:
        table.remove(key());
        break;
      case 3:
        EXPECT_THROW(store.transaction([&] {
          put();
          table.remove(key());
          put();
          throw StoreError("corte");
        }),
                     StoreError);
        break;
      case 4:
        if (pick(20) == 0) table.clear();
        break;
      default:
        for (int i = 0; i < 30; ++i) table.remove(key());
    }
    check(step);
  }
}

// Split rows are found by their origin through an index; whatever happens to the table, the index
// must answer exactly what a walk answers, in the same order.
TEST_F(TableStoreTest, SplitRowsByOriginAgreeWithAWalkThroughEveryKindOfChange) {
  auto repartos = store["repartos"];
  std::mt19937 random(11);
  auto origin = [&]() -> json::value {
    int o = static_cast<int>(random() % 6);
    return o == 5 ? json::value(3) : json::value("e" + std::to_string(o));
  };
  random_changes(store, repartos, 600, 40, origin, "origen_id", [&](int step) {
    for (const char* id : {"e0", "e1", "e2", "e3", "e4", "3"}) {
      auto walked = repartos.filter(
          [&](const Row& r) { return r[FieldKey("origen_id")].equals(json::value(id)); });
      ASSERT_EQ(keys_of(repartos.where("origen_id").equals(id).to_array()),
                keys_of(walked.to_array()))
          << "step " << step << " origin " << id;
    }
  });
  reopen();
  auto walked = (*reopened)["repartos"].filter(
      [](const Row& r) { return r[FieldKey("origen_id")].equals(json::value("e1")); });
  EXPECT_EQ(keys_of((*reopened)["repartos"].where("origen_id").equals("e1").to_array()),
            keys_of(walked.to_array()));
}

// Unpaid purchases are found through an index of the rows whose `pagada` is exactly false; it must
// answer what a walk answers, in the same order, and nothing else that merely reads as false.
TEST_F(TableStoreTest, UnpaidPurchasesAgreeWithAWalkThroughEveryKindOfChange) {
  auto compras = store["compras"];
  const json::value flags[] = {false, true, "false", 0, nullptr};
  std::mt19937 random(13);
  auto flag = [&] { return flags[random() % std::size(flags)]; };
  auto walked = [&](TableHandle table) {
    return keys_of(
        table.filter([](const Row& r) { return r[FieldKey("pagada")].equals(false); }).to_array());
  };
  random_changes(store, compras, 600, 40, flag, "pagada", [&](int step) {
    ASSERT_EQ(keys_of(compras.where("pagada").equals(false).to_array()), walked(compras))
        << "step " << step;
  });
  reopen();
  EXPECT_EQ(keys_of((*reopened)["compras"].where("pagada").equals(false).to_array()),
            walked(compras));
}

// The rows of a period, or of some given days, are visited through an index by day; whatever
// happens to the table, it must visit exactly the rows a walk with the same test finds, in table
// order. Enough rows share few days that the index splits and drops its blocks; odd days (missing,
// a number, a stamp) read as their text or as empty text.
TEST_F(TableStoreTest, RowsOfAPeriodOrOfGivenDaysAgreeWithAWalkThroughEveryKindOfChange) {
  const FieldKey fecha("fecha");
  const struct {
    std::string_view from, to;
  } periods[] = {
      {"", ""},           {"2025-03-01", "2025-03-31"},     {"2025-03-01", ""},
      {"", "2025-03-01"}, {"2025-03-01T", "2025-03-01T99"}, {"2025-03-31", "2025-03-01"}};
  const json::value days[] = {"2025-03-01", "2025-03-01T10:00:00.000Z",
                              "2025-02-28", "2025-03-31",
                              "2025-04-01", "",
                              nullptr,      20250301,
                              "2025-03-15"};
  auto visited = [&](TableHandle table, std::string_view from, std::string_view to) {
    std::vector<std::string> keys;
    table.for_each_between(fecha, from, to, [&](const Row& r) { keys.emplace_back(r.key()); });
    return keys;
  };
  auto walked = [&](TableHandle table, std::string_view from, std::string_view to) {
    return keys_of(table
                       .filter([&](const Row& r) {
                         std::string_view day = r[fecha].str();
                         return (from.empty() || day >= from) && (to.empty() || day <= to);
                       })
                       .to_array());
  };
  const std::initializer_list<std::string_view> readings[] = {
      {"2025-03-01"}, {"", "2025-03-31"}, {"2025-03-15", "2025-03-15"}, {"2025-03"}, {}};
  auto visited_reading = [&](TableHandle table, std::initializer_list<std::string_view> texts) {
    std::vector<std::string> keys;
    table.for_each_reading(fecha, texts, [&](const Row& r) { keys.emplace_back(r.key()); });
    return keys;
  };
  auto walked_reading = [&](TableHandle table, std::initializer_list<std::string_view> texts) {
    return keys_of(table
                       .filter([&](const Row& r) {
                         return std::find(texts.begin(), texts.end(), r[fecha].str()) !=
                                texts.end();
                       })
                       .to_array());
  };
  auto entregas = store["entregas"];
  std::mt19937 random(3);
  std::vector<json::object> many;
  for (int i = 0; i < 3000; ++i) {
    many.push_back({{"id", "r" + std::to_string(i)}});
    if (i % 7 != 0) many.back()["fecha"] = days[random() % std::size(days)];
  }
  entregas.bulk_put(many);
  auto day = [&] { return days[random() % std::size(days)]; };
  random_changes(store, entregas, 300, 3000, day, "fecha", [&](int step) {
    for (const auto& period : periods)
      ASSERT_EQ(visited(entregas, period.from, period.to), walked(entregas, period.from, period.to))
          << "step " << step << " from " << period.from << " to " << period.to;
    for (const auto& texts : readings)
      ASSERT_EQ(visited_reading(entregas, texts), walked_reading(entregas, texts))
          << "step " << step << " reading " << (texts.size() ? *texts.begin() : "nothing");
  });
  reopen();
  for (const auto& period : periods)
    EXPECT_EQ(visited((*reopened)["entregas"], period.from, period.to),
              walked(entregas, period.from, period.to));
  for (const auto& texts : readings)
    EXPECT_EQ(visited_reading((*reopened)["entregas"], texts), walked_reading(entregas, texts));
}

// The count of unsent rows follows every kind of change, undone ones included, and a reopening.
TEST_F(TableStoreTest, UnsentRowsAreCountedWithoutAScan) {
  auto cobros = store["cobros"];
  cobros.bulk_put({obj(R"({"id":"a","sync_state":"insert"})"),
                   obj(R"({"id":"b","sync_state":"synced"})"),
                   obj(R"({"id":"c","sync_state":"update"})")});
  EXPECT_EQ(cobros.unsent_count(), 2u);
  cobros.put(obj(R"({"id":"a","sync_state":"synced"})"));
  cobros.remove("c");
  EXPECT_EQ(cobros.unsent_count(), 0u);
  EXPECT_THROW(store.transaction([&] {
    cobros.put(obj(R"({"id":"b","sync_state":"update"})"));
    throw StoreError("corte");
  }),
               StoreError);
  EXPECT_EQ(cobros.unsent_count(), 0u);
  cobros.put(obj(R"({"id":"d","sync_state":"insert"})"));
  reopen();
  EXPECT_EQ((*reopened)["cobros"].unsent_count(), 1u);
  cobros.clear();
  EXPECT_EQ(cobros.unsent_count(), 0u);
}

TEST_F(TableStoreTest, ReopeningGivesBackTheSameRowsInOrder) {
  store["clientes"].put(obj(R"({"id":"b","nombre":"Beto","plazo_dias":null,"lat":-34.6})"));
  store["clientes"].put(obj(R"({"id":"a","nombre":"Ana"})"));
  store["clientes"].remove("b");
  store["clientes"].put(obj(R"({"id":"b","nombre":"Beto"})"));
  reopen();
  EXPECT_EQ(keys_of((*reopened)["clientes"].to_array()), keys_of(store["clientes"].to_array()));
  EXPECT_EQ((*reopened)["clientes"].get("b")->to_json(), R"({"id":"b","nombre":"Beto"})");
}

TEST_F(TableStoreTest, RowsOfUnknownTablesAreLoadedApartAndKept) {
  run_sql(file, R"(INSERT INTO filas VALUES ('viejos', 'x', '{"id":"x"}'))");
  reopen();
  EXPECT_EQ(reopened->rows_outside_tables(), 1u);
  EXPECT_THROW((*reopened)["viejos"], StoreError);
}

// A store of years is read in two halves at once; what opens must be what one pass in the file's
// order gives: each table's rows in that order, found by key and by day, the unknown tables kept.
TEST_F(TableStoreTest, ALargeStoreOpensWithEveryRowInTheFilesOrder) {
  run_sql(file, R"(
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000)
    INSERT INTO filas SELECT CASE i % 3 WHEN 0 THEN 'clientes' WHEN 1 THEN 'entregas'
      ELSE 'viejos' END, 'k' || i, json_object('id', 'k' || i, 'fecha',
      printf('2024-01-%02d', i % 28 + 1)) FROM n;
    DELETE FROM filas WHERE clave IN ('k10', 'k22501', 'k22502', 'k44999');
    UPDATE filas SET datos = json_object('id', 'k22504', 'fecha', '2024-02-01')
      WHERE clave = 'k22504';)");
  reopen();
  for (const std::string table : {"clientes", "entregas"}) {
    std::vector<std::string> in_file;
    for (const auto& [tabla, clave, datos] : stored_rows(file))
      if (tabla == table) in_file.push_back(clave);
    EXPECT_EQ(keys_of((*reopened)[table].to_array()), in_file) << table;
  }
  EXPECT_EQ(reopened->rows_outside_tables(), 14998u);
  EXPECT_EQ((*reopened)["entregas"].get("k22504")->to_json(),
            R"({"id":"k22504","fecha":"2024-02-01"})");
  EXPECT_EQ((*reopened)["entregas"].get("k22501"), nullptr);
  std::size_t of_the_day = 0, walked = 0;
  const FieldKey fecha("fecha");
  (*reopened)["entregas"].for_each_between(fecha, "2024-01-05", "2024-01-05",
                                           [&](const Row&) { ++of_the_day; });
  (*reopened)["entregas"].for_each(
      [&](const Row& row) { walked += row[fecha].str() == "2024-01-05"; });
  EXPECT_EQ(of_the_day, walked);
  EXPECT_GT(of_the_day, 0u);
}

TEST_F(TableStoreTest, ABrokenRowLateInALargeStoreFailsTheOpenNamingItAndTouchesNothing) {
  run_sql(file, R"(
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000)
    INSERT INTO filas SELECT 'entregas', 'k' || i, json_object('id', 'k' || i) FROM n;
    UPDATE filas SET datos = '{"id":' WHERE clave = 'k44000';)");
  const std::string before = file_bytes(file);
  TableStore broken;
  try {
    broken.abrir(file);
    ADD_FAILURE() << "the open did not fail";
  } catch (const StoreError& error) {
    EXPECT_STREQ(error.what(), "Los datos guardados de entregas / k44000 no se pueden leer");
  }
  EXPECT_EQ(file_bytes(file), before);
  EXPECT_FALSE(broken.is_open());
}

// Text written by the earlier edition comes back byte for byte when the row is written again.
TEST(RowTextTest, StoredTextSurvivesARoundTrip) {
  for (
      std::string text : {
          R"({"id":"a","monto":150000,"porcentaje_1":33.33,"x":0.1,"y":-5,"z":1e+21})",
          R"({"id":"b","nombre":"José \"Pepe\" Núñez\\","nota":"línea\nnueva\t\u0001"})",
          R"({"id":"c","lineas":[{"detalle":"Yerba","cantidad":1.25,"preparado":true}],"e":[],"o":{}})",
          R"({"id":"d","lat":null,"big":12345678901234,"tiny":1e-7,"small":0.000001})",
      }) {
    std::optional<Row> row = Row::parse(text, "k");
    ASSERT_TRUE(row) << text;
    EXPECT_EQ(row->to_json(), text);
    EXPECT_EQ(to_json_text(row->to_object()), text);
  }
  EXPECT_FALSE(Row::parse("{\"id\":", "k"));
  EXPECT_FALSE(Row::parse("[1,2]", "k"));
  EXPECT_FALSE(Row::parse("", "k"));
}

// Opening reads most rows with a fast reader and hands it what it refuses to the plain reader; the
// rows read the same either way.
TEST(RowTextTest, EveryRowReadsAsAPlainParseReadsIt) {
  for (std::string text : {
           R"({"id":"a","u":18446744073709551615,"huge":123456789012345678901234567890})",
           R"(  {"id":"b","n":-0,"e":1E2,"s":"\u00e9\ud83d\ude00","t":"\/"}  )",
           R"({"id":"c","x":{"y":[1,[2,{"z":null}],false]},"w":-9223372036854775808})",
       }) {
    std::optional<Row> row = Row::parse(text, "k");
    ASSERT_TRUE(row) << text;
    EXPECT_EQ(row->to_json(), to_json_text(boost::json::parse(text).as_object())) << text;
  }
  for (std::string text : {R"({"id":"a",})", R"({"id":"a","b":[1,})", "{\"id\":\"\xff\"}"})
    EXPECT_FALSE(Row::parse(text, "k")) << text;
}

// Rows of several tables come interleaved at opening, each shape naming other fields at the same
// positions; every field must still read under its own name, the empty name included.
TEST(RowTextTest, InterleavedShapesReadEachFieldUnderItsOwnName) {
  const std::vector<std::string> shapes = {
      R"({"id":"1","fecha":"2026-01-02","monto":10})",
      R"({"id":"2","origen_id":"1","cuenta":1})",
      R"({"key":"a","texto":"x"})",
      R"({"id":"3","":"vacio","monto":7})",
      R"({"fecha":"2026-03-04","id":"4"})",
      R"({"":"otra","id":"5"})",
  };
  for (int round = 0; round < 3; ++round) {
    for (const std::string& text : shapes) {
      std::optional<Row> row = Row::parse(text, "k");
      ASSERT_TRUE(row) << text;
      EXPECT_EQ(row->to_json(), text) << text;
      const boost::json::value parsed = boost::json::parse(text);
      for (const auto& [name, value] : parsed.as_object())
        EXPECT_EQ((*row)[FieldKey(name)].to_json(), value) << text << " " << name;
    }
  }
}

// A security copy's row holds the whole backup as one text; the reader gives back what it grew for
// it and goes on reading ordinary rows.
TEST(RowTextTest, ARowAsLargeAsASecurityCopyReadsAndTheNextRowsStillDo) {
  std::string texto(20u << 20, 'a');
  for (std::size_t at = 0; at < texto.size(); at += 4096) texto[at] = '"';
  const std::string large =
      to_json_text(boost::json::object{{"key", "copia_seguridad"}, {"texto", texto}});
  for (int round = 0; round < 2; ++round) {
    std::optional<Row> row = Row::parse(large, "copia_seguridad");
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[FieldKey("texto")].str(), texto);
    const std::string small = R"({"id":"e1","monto":150,"nota":"línea"})";
    std::optional<Row> next = Row::parse(small, "e1");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->to_json(), small);
  }
}

// A number past what a double holds reads as the null it is written as, so the row in memory is
// the row the file will hold (found by fuzzing the row reader).
TEST(RowTextTest, ANumberTooLargeForADoubleReadsAsNull) {
  for (std::string text : {R"({"id":"a","monto":800e923237807})", R"({"id":"a","monto":-1e999})"}) {
    std::optional<Row> row = Row::parse(text, "k");
    ASSERT_TRUE(row) << text;
    EXPECT_EQ(row->to_json(), R"({"id":"a","monto":null})") << text;
    EXPECT_TRUE(row->to_object().at("monto").is_null()) << text;
  }
}

TEST(RowTextTest, NumbersAreWrittenInTheirShortestForm) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c : {Case{1.0, "1"}, Case{12.5, "12.5"}, Case{-0.05, "-0.05"},
                        Case{1e21, "1e+21"}, Case{123e-9, "1.23e-7"}, Case{-0.0, "0"},
                        Case{100, "100"}, Case{0.1 + 0.2, "0.30000000000000004"}}) {
    std::string out;
    append_json_number(out, c.number);
    EXPECT_EQ(out, c.text);
  }
}

// A file that cannot be read must not be "repaired" by the failed open: it stays byte for byte.
TEST_F(TableStoreTest, AStoredRowThatIsNotJsonFailsTheOpenAndTouchesNothing) {
  run_sql(file, R"(INSERT INTO filas VALUES ('clientes', 'x', '{"id":"x",'))");
  std::string before = file_bytes(file);
  TableStore broken;
  EXPECT_THROW(broken.abrir(file), StoreError);
  EXPECT_EQ(file_bytes(file), before);
  EXPECT_FALSE(broken.is_open());
  EXPECT_EQ(broken["clientes"].count(), 0u);
}

// The earlier edition cut texts in UTF-16 units and may have stored half of an emoji. Such rows
// open with the half read as U+FFFD, and the rows after them are read as stored.
TEST_F(TableStoreTest, RowsWithHalfAnEmojiOpenWithTheReplacementCharacter) {
  run_sql(file, R"(INSERT INTO filas VALUES
    ('clientes', 'a', '{"id":"a","nombre":"Ana \ud83d","nota":"x\\ud83d"}'),
    ('clientes', 'b', '{"id":"b","nombre":"Beto \ud83d\ude00 \udc00"}'),
    ('clientes', 'c', '{"id":"c","nombre":"Caro"}'))");
  reopen();
  const auto text = [&](std::string_view id, std::string_view field = "nombre") {
    return std::string(reopened->table("clientes").get(id)->to_object().at(field).as_string());
  };
  EXPECT_EQ(text("a"), "Ana \xEF\xBF\xBD");
  EXPECT_EQ(text("a", "nota"), "x\\ud83d");
  EXPECT_EQ(text("b"), "Beto \xF0\x9F\x98\x80 \xEF\xBF\xBD");
  EXPECT_EQ(text("c"), "Caro");
}

TEST(TableStoreOpenTest, AFileThatIsNotADatabaseIsLeftUntouched) {
  test::TempFolder folder;
  auto file = folder.path() / "quelvo.db";
  std::string garbage(5000, 'Q');
  std::ofstream(file, std::ios::binary) << garbage;
  TableStore store;
  EXPECT_THROW(store.abrir(file), StoreError);
  EXPECT_EQ(file_bytes(file), garbage);
}

// A write that fails in the middle of a transaction leaves neither the file nor the mirror changed.
TEST_F(TableStoreTest, AFailedTransactionLeavesNothingBehind) {
  store["repartos"].put(obj(R"({"id":"viejo","monto":1})"));
  store["clientes"].put(obj(R"({"id":"c1","nombre":"Ana"})"));
  run_sql(file,
          "CREATE TRIGGER falla BEFORE INSERT ON filas WHEN NEW.clave = 'r3' "
          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  reopen();
  TableStore& s = *reopened;
  int seen = 0;
  auto remove = s.subscribe([&] { ++seen; });
  auto before = stored_rows(file);
  try {
    s.transaction([&] {
      s["clientes"].put(obj(R"({"id":"c1","nombre":"Ana María"})"));
      s["clientes"].remove("c1");
      s["entregas"].put(obj(R"({"id":"e1","monto_total":100})"));
      s["repartos"].clear();
      for (const char* id : {"r1", "r2", "r3", "r4"})
        s["repartos"].put({{"id", id}, {"monto", 25}});
    });
    FAIL() << "the transaction should have failed";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("disco lleno"), std::string::npos);
  }
  EXPECT_EQ(stored_rows(file), before);
  EXPECT_EQ(s["entregas"].count(), 0u);
  EXPECT_EQ(keys_of(s["repartos"].to_array()), std::vector<std::string>{"viejo"});
  EXPECT_EQ(s["clientes"].get("c1")->to_json(), R"({"id":"c1","nombre":"Ana"})");
  EXPECT_EQ(seen, 0);

  s.transaction([&] {
    s["entregas"].put(obj(R"({"id":"e1","monto_total":100})"));
    s["repartos"].put(obj(R"({"id":"r1","monto":100})"));
  });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(stored_rows(file).size(), 4u);
}

TEST_F(TableStoreTest, ARowWithoutItsKeyFieldIsRefused) {
  EXPECT_THROW(store["clientes"].put(obj(R"({"nombre":"sin id"})")), StoreError);
  EXPECT_THROW(store["meta"].put(obj(R"({"id":"x"})")), StoreError);
  EXPECT_TRUE(stored_rows(file).empty());
}

// A row made ready without the lock is stored, notified and read back exactly as a plain put.
TEST_F(TableStoreTest, PreparedRowsAreStoredAsPlainPutsStoreThem) {
  TableStore plain;
  plain.abrir(folder.path() / "plain" / "quelvo.db");
  const json::object copy =
      obj(R"({"key":"copia_seguridad","registros":2,"texto":"QUELVO 1\n{\"a\":\"\u00e9\"}"})");
  const std::vector<json::object> records = {obj(R"({"id":"a","monto":1})"),
                                             obj(R"({"id":"b","nota":"dos\tlíneas"})")};
  store["meta"].put(store["meta"].prepare(copy));
  std::vector<PreparedRow> prepared;
  for (const auto& record : records) prepared.push_back(store["cobros"].prepare(record));
  store["cobros"].bulk_put(std::move(prepared));
  plain["meta"].put(copy);
  plain["cobros"].bulk_put(records);

  EXPECT_EQ(stored_rows(file), stored_rows(folder.path() / "plain" / "quelvo.db"));
  EXPECT_EQ(store["meta"].get("copia_seguridad")->to_json(), to_json_text(copy));
  EXPECT_EQ(notifications, 2);
  reopen();
  EXPECT_EQ(keys_of((*reopened)["cobros"].to_array()), (std::vector<std::string>{"a", "b"}));
}

// Commits no longer copy the log back into the database themselves; a thread of the store does,
// and once it has caught up the log is used again from its start rather than growing.
TEST_F(TableStoreTest, CommitsThatFillTheLogReachTheDatabaseFileAndTheLogIsUsedAgain) {
  const std::filesystem::path log = file.string() + "-wal";
  const std::string page_of_text(4000, 'x');
  int round = 0;
  auto write_pages = [&] {
    ++round;
    std::vector<json::object> rows;
    for (int i = 0; i < 1500; ++i)
      rows.push_back(
          {{"id", std::to_string(round) + "-" + std::to_string(i)}, {"nota", page_of_text}});
    store["clientes"].bulk_put(rows);
  };
  auto wait_for = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  write_pages();
  EXPECT_TRUE(wait_for([&] { return std::filesystem::file_size(file) > 1500u * 4096; }));
  // A round written while the copy back is still under way adds to the log; the machine may be
  // busy, so a few pauses are allowed before one round finds the log caught up.
  const std::uintmax_t log_size = std::filesystem::file_size(log);
  bool used_again = false;
  for (int attempt = 0; attempt < 20 && !used_again; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    write_pages();
    used_again = std::filesystem::file_size(log) <= log_size + log_size / 10;
  }
  EXPECT_TRUE(used_again);
  EXPECT_EQ(stored_rows(file).size(), 1500u * static_cast<std::size_t>(round));
}

}  // namespace
}  // namespace quelvo::store
