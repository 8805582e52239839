// The start of a new device: with a server and no users yet it waits for the first run, and that
// run must be able to take the application's lock for its writes meanwhile.
#include <gtest/gtest.h>

#include <future>

#include "shell/application.h"
#include "support/backend.h"

namespace quelvo::test {
namespace {

TEST(Start, ANewDeviceWithAServerAndNoUsersFinishesLoadingAfterItsFirstRun) {
  std::string server = Backend::get().new_server();
  {
    // Another device already published the users: the new one must find them at start.
    Device other(server);
    other.put_document({{"key", "usuarios"},
                        {"lista", boost::json::array{boost::json::object{
                                      {"id", "u1"},
                                      {"nombre", "Marta"},
                                      {"rol", "administrador"},
                                      {"activo", true},
                                      {"updated_at", "2026-01-01T00:00:00.000Z"}}}},
                        {"bajas", boost::json::array()}});
    ASSERT_TRUE(ok(other.sync()));
  }
  TempFolder folder;
  store::Preferences(folder.path())
      .set("quelvo_cloud",
           R"({"url":")" + server + R"(","anonKey":")" + Backend::get().key + R"("})");
  shell::Application app(folder.path() / "quelvo.db");
  auto booted = std::async(std::launch::async, [&] { app.boot(); });
  ASSERT_EQ(booted.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "the start waits for the first run while holding what the run needs";
  std::string page = app.render("/");
  EXPECT_EQ(page.find("Cargando"), std::string::npos);
  // The users came with the first run: the login asks for a user, not for a first administrator.
  EXPECT_EQ(page.find("Nombre del administrador"), std::string::npos) << page.substr(0, 2000);
}

}  // namespace
}  // namespace quelvo::test
