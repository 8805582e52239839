#pragma once
// The delivery screens on a started store with the administrator Ana signed in: customers and
// orders stored as if they came from the server, the screen's working values set by hand, events
// sent as the page sends them, and the HTML read back.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <string_view>

#include "shell/actions/user_actions.h"
#include "shell/app_fixture.h"

namespace quelvo::test {

inline bool shows(const std::string& html, std::string_view what) {
  return html.find(what) != std::string::npos;
}

// Where `what` first appears, for checking the order of a list.
inline std::size_t place(const std::string& html, std::string_view what) { return html.find(what); }

class DeliveryScreenTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kNew = "/entrega/nueva";

  void SetUp() override {
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
  }

  // A record already exchanged with the server.
  void seed(std::string_view table, std::string_view json,
            std::string_view updated_at = "2026-01-01T00:00:00.000Z") {
    boost::json::object record = boost::json::parse(json).as_object();
    record["updated_at"] = updated_at;
    if (!record.contains("sync_state")) record["sync_state"] = "synced";
    app.tables->table(table).put(record);
  }

  // Opens the screen and lays the JSON object `values` over its working values.
  std::string open_with(std::string_view values, std::string_view route = kNew) {
    app.render(route);
    const boost::json::value patch = boost::json::parse(values);
    for (const auto& [key, value] : patch.as_object()) app.window.values[key] = value;
    return app.render(route);
  }

  // Sends an event with the fields the page would post along; answers the route to move to.
  std::string send(std::string_view event, shell::Form fields = {}, std::string_view route = kNew) {
    fields["_evento"] = std::string(event);
    return app.event(route, fields);
  }

  std::string value(std::string_view key) { return app.window.value(key); }

  AppFixture app;
};

}  // namespace quelvo::test
