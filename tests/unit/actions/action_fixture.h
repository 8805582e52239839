#pragma once
// A started store on a real SQLite file with the administrator Ana signed in, and the few moves
// the action tests share: records stored as if they came from the server, rows read back, the
// pending deletions and the account percentages.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <string>
#include <utility>
#include <vector>

#include "shell/actions/user_actions.h"
#include "shell/app_fixture.h"

namespace quelvo::test {

using Items = std::vector<std::pair<std::string, std::string>>;

// `base` with the fields of the JSON object `changes` put over it.
inline boost::json::object merged(boost::json::object base, std::string_view changes) {
  const boost::json::value parsed = boost::json::parse(changes);
  for (const auto& [field, value] : parsed.as_object()) base[field] = value;
  return base;
}

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
  }

  // A record already exchanged with the server, so a change marks it `update`.
  void seed(std::string_view table, boost::json::object record,
            std::string_view sync_state = "synced") {
    record["updated_at"] = "2026-01-01T00:00:00.000Z";
    record["sync_state"] = sync_state;
    app.tables->table(table).put(record);
  }

  // The row as stored, or an empty object.
  boost::json::object read(std::string_view table, std::string_view id) {
    const store::Row* row = app.tables->table(table).get(id);
    return row ? row->to_object() : boost::json::object();
  }

  std::size_t count(std::string_view table) { return app.tables->table(table).count(); }

  // The split rows of one origin as (cuenta, monto), by account.
  std::vector<std::pair<std::int64_t, std::int64_t>> shares_of(std::string_view origen_id) {
    std::vector<std::pair<std::int64_t, std::int64_t>> shares;
    app.tables->table("repartos").for_each([&](const store::Row& row) {
      boost::json::object fields = row.to_object();
      const boost::json::value& origin = fields["origen_id"];
      if (origin.is_string() && origin.get_string() == origen_id)
        shares.emplace_back(fields["cuenta"].to_number<std::int64_t>(),
                            fields["monto"].to_number<std::int64_t>());
    });
    std::sort(shares.begin(), shares.end());
    return shares;
  }

  Items pending() {
    Items items;
    const boost::json::object queue = read("meta", "pending_bajas");
    if (!queue.contains("items")) return items;
    for (const auto& item : queue.at("items").as_array())
      items.emplace_back(item.at("tabla").as_string(), item.at("id").as_string());
    return items;
  }

  void set_percentages(double uno, double dos, double tres, double cuatro) {
    boost::json::object config = read("config", "1");
    config["porcentaje_1"] = uno;
    config["porcentaje_2"] = dos;
    config["porcentaje_3"] = tres;
    config["porcentaje_4"] = cuatro;
    app.tables->table("config").put(config);
  }

  void sign_in_as(std::string rol, std::vector<std::string> areas = {}) {
    app.store->sign_in({std::move(rol), "u-2", "Bruno", std::move(areas)});
  }

  std::string now() const { return app.store->now_stamp(); }

  AppFixture app;
};

}  // namespace quelvo::test
