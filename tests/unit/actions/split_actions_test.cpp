#include "shell/actions/split_actions.h"

#include <gtest/gtest.h>

#include "domain/settings.h"
#include "money_fixture.h"

namespace quelvo::test {
namespace {

class RepartirDeNuevoTest : public MoneyActionsTest {
 protected:
  void SetUp() override {
    MoneyActionsTest::SetUp();
    app.tables->table("repartos")
        .bulk_put({
            split("r1", "cobro", "k1", 1, 100, "synced"),
            split("r1b", "cobro", "k1", 1, 100, "synced"),
            split("r2", "cobro", "k1", "2", 100, "insert"),
            split("r7", "cobro", "k1", 7, 100, "synced"),
            split("r3", "cobro", "k1", 3, 100, "synced"),
            split("e1", "entrega", "k1", 1, 400, "synced"),
            split("o1", "cobro", "k2", 1, 400, "synced"),
        });
  }

  static json::object split(std::string_view id, std::string_view tipo, std::string_view origen,
                            json::value cuenta, std::int64_t monto, std::string_view state) {
    return {{"id", id},           {"origen_tipo", tipo}, {"origen_id", origen},
            {"cuenta", cuenta},   {"monto", monto},      {"updated_at", "2026-01-01T00:00:00.000Z"},
            {"sync_state", state}};
  }

  shell::Resplit resplit(std::string_view tipo, std::string_view origen, double monto) {
    shell::Resplit outcome;
    const shell::ActionResult written = app.store->write(
        [&] { outcome = shell::repartir_de_nuevo(*app.store, tipo, origen, monto, settings()); });
    EXPECT_TRUE(written.ok) << written.error;
    return outcome;
  }

  json::object settings() const { return app.store->config()->to_object(); }

  // "id:cuenta:monto:sync_state" of every stored split row, in the order first written.
  std::vector<std::string> summary() const {
    std::vector<std::string> rows;
    for (const json::object& row : stored("repartos"))
      rows.push_back(std::string(row.at("id").as_string()) + ":" +
                     json::serialize(row.at("cuenta")) + ":" + json::serialize(row.at("monto")) +
                     ":" + std::string(row.at("sync_state").as_string()));
    return rows;
  }
};

// One row per account is kept and rewritten, the missing account gets a new row, and the surplus
// rows (a second row of an account, an account that does not exist) are deleted and queued. Rows
// of another origin type or another origin keep their split.
TEST_F(RepartirDeNuevoTest, RowsOfTheOriginBecomeExactlyOnePerAccount) {
  const shell::Resplit outcome = resplit("cobro", "k1", 1001);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.removed, (std::vector<std::string>{"r1b", "r7"}));
  const auto rows = summary();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
            (std::vector<std::string>{"r1:1:251:update", "r2:\"2\":250:insert", "r3:3:250:update",
                                      "e1:1:400:synced", "o1:1:400:synced"}));
  const json::object added = stored("repartos").back();
  EXPECT_EQ(json::serialize(added),
            R"({"id":")" + std::string(added.at("id").as_string()) +
                R"(","origen_tipo":"cobro","origen_id":"k1","cuenta":4,"monto":250,)"
                R"("updated_at":")" +
                now_stamp() + R"(","sync_state":"insert"})");
  EXPECT_EQ(app.tables->table("meta").get("pending_bajas")->to_json(),
            R"({"key":"pending_bajas","items":[{"tabla":"repartos","id":"r1b"},)"
            R"({"tabla":"repartos","id":"r7"}]})");
}

// Corrected to nothing collected, the rows stay with 0; an account without a row gets none for a
// share of 0.
TEST_F(RepartirDeNuevoTest, SharesOfZeroKeepExistingRowsAndAddNone) {
  EXPECT_TRUE(resplit("entrega", "k1", 0).removed.empty());
  EXPECT_EQ(summary()[5], "e1:1:0:update");
  EXPECT_EQ(summary().size(), 7u);

  json::object half = settings();
  half["porcentaje_1"] = 50;
  half["porcentaje_2"] = 50;
  half["porcentaje_3"] = 0;
  half["porcentaje_4"] = 0;
  app.tables->table("config").put(half);
  resplit("cobro", "k2", 1001);
  EXPECT_EQ(summary().size(), 8u) << "account 2 gets a row, accounts 3 and 4 none";
  EXPECT_EQ(summary()[6], "o1:1:501:update");
  EXPECT_EQ(shares({stored("repartos").back()}), std::vector<std::int64_t>{500});
}

// The split is refused before anything is written when the percentages do not add up.
TEST_F(RepartirDeNuevoTest, PercentagesNotAddingUpWriteNothing) {
  json::object broken = settings();
  broken["porcentaje_4"] = 24.99;
  app.tables->table("config").put(broken);
  const auto before = filas();
  EXPECT_EQ(resplit("cobro", "k1", 1000).error, "Los porcentajes tienen que sumar 100");
  EXPECT_EQ(filas(), before);
}

}  // namespace
}  // namespace quelvo::test
