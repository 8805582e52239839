#pragma once
// A started application store on a real SQLite file and preferences file in a temporary folder,
// with a clock the test moves by hand.
#include <chrono>
#include <memory>

#include "shell/router.h"
#include "shell/store/app_store.h"
#include "store/preferences.h"
#include "store/table_store.h"
#include "support/temp_folder.h"

namespace quelvo::test {

class AppFixture {
 public:
  AppFixture() { restart(); }
  // The same on files in another folder, such as a small disk of the test's own.
  explicit AppFixture(std::filesystem::path data_folder) : data(std::move(data_folder)) {
    restart();
  }

  // A new program on the same files: what a person gets after closing and opening Quelvo.
  void restart() {
    store.reset();
    tables = std::make_unique<store::TableStore>();
    tables->abrir(data / "quelvo.db");
    preferences = std::make_unique<store::Preferences>(data);
    store = std::make_unique<shell::AppStore>(*tables, *preferences, [this] { return now; });
    store->start();
  }

  std::string render(std::string_view route) {
    shell::Route parsed = shell::parse_route(route);
    shell::ScreenContext context{*store, window, parsed};
    return router.render(context).str();
  }

  std::string event(std::string_view route, const shell::Form& form) {
    shell::Route parsed = shell::parse_route(route);
    shell::EventContext context{{*store, window, parsed}, form, {}, false};
    auto found = form.find("_evento");
    router.handle(found == form.end() ? "" : found->second, context);
    return context.go_to;
  }

  TempFolder folder;
  std::filesystem::path data = folder.path();
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{15};
  std::unique_ptr<store::TableStore> tables;
  std::unique_ptr<store::Preferences> preferences;
  std::unique_ptr<shell::AppStore> store;
  shell::WindowSession window;
  shell::Router router;
};

}  // namespace quelvo::test
