#pragma once
// A screen test starts with the administrator Ana signed in on a real store file, and reads the
// HTML a route renders. Records are written as if they came from the server.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>

#include "shell/actions/user_actions.h"
#include "shell/app_fixture.h"

namespace quelvo::test {

inline bool shows(const std::string& html, std::string_view what) {
  return html.find(what) != std::string::npos;
}

class OfficeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell::crear_administrador(*app.store, "Ana", "1234", "1234").ok);
  }

  // A stored record from JSON text, with the markers a synced record carries unless it has its own.
  void seed(std::string_view table, std::string_view json) {
    boost::json::object record = boost::json::parse(json).as_object();
    if (!record.contains("updated_at")) record["updated_at"] = "2026-01-01T00:00:00.000Z";
    record["sync_state"] = "synced";
    app.tables->table(table).put(record);
  }

  std::string press(std::string_view route, shell::Form form) { return app.event(route, form); }

  AppFixture app;
};

}  // namespace quelvo::test
