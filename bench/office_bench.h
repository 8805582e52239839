#pragma once
// What the render benchmarks share: the office on a store file, signed in as an administrator with
// its clock at noon of the store's latest day, and each screen's render measured next to one plain
// pass over the rows that screen reads (one field of each row of the mirror). A case prints one
// tab-separated line: case, rows passed over, then the seconds of the pass and of the render, as
// medians of wall time and of CPU time: pass wall, render wall, pass CPU, render CPU.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "domain/days.h"
#include "median_time.h"
#include "shell/actions/user_actions.h"
#include "shell/router.h"
#include "shell/store/app_store.h"
#include "shell/window_session.h"
#include "store/preferences.h"
#include "store/table_store.h"

namespace quelvo::bench {

inline constexpr int kRuns = 21;
inline const store::FieldKey kFecha("fecha");
inline const store::FieldKey kId("id");

// The latest day with deliveries: the store's "today", as if the office were working that day.
inline std::string latest_day(store::TableStore& tables) {
  std::string latest;
  tables["entregas"].for_each([&](const store::Row& row) {
    if (row[kFecha].str() > latest) latest = std::string(row[kFecha].str());
  });
  return latest;
}

// Noon in Buenos Aires (three hours behind UTC) of a "YYYY-MM-DD" day.
inline std::chrono::system_clock::time_point noon_of(const std::string& day) {
  const std::chrono::year_month_day date{std::chrono::year{std::stoi(day.substr(0, 4))},
                                         std::chrono::month(std::stoul(day.substr(5, 2))),
                                         std::chrono::day(std::stoul(day.substr(8, 2)))};
  return std::chrono::sys_days{date} + std::chrono::hours{15};
}

// The application store on the file, signed in as an administrator, its clock at noon of the
// store's today.
struct Office {
  explicit Office(const std::filesystem::path& file)
      : preferences(file.parent_path()), store(open(file), preferences, [this] { return now; }) {}

  store::TableStore& open(const std::filesystem::path& file) {
    tables.abrir(file);
    now = noon_of(latest_day(tables));
    return tables;
  }

  std::string render(std::string_view route) {
    const shell::Route parsed = shell::parse_route(route);
    shell::ScreenContext context{store, window, parsed};
    return router.render(context).str();
  }

  // What a keystroke in a live field costs the server: the event, then the new HTML.
  std::string type(std::string_view route, std::string_view event, std::string_view field,
                   std::string_view typed) {
    const shell::Route parsed = shell::parse_route(route);
    const shell::Form form = {{"_evento", std::string(event)},
                              {std::string(field), std::string(typed)}};
    shell::EventContext context{{store, window, parsed}, form, {}, false};
    router.handle(event, context);
    return render(route);
  }

  store::TableStore tables;
  std::chrono::system_clock::time_point now;
  store::Preferences preferences;
  shell::AppStore store;
  shell::WindowSession window;
  shell::Router router;
};

// Starts the store and signs in a new administrator; false (with the reason on standard error)
// when the file already has users, which a fresh copy of a generated store never has.
inline bool start_signed_in(Office& office) {
  office.store.start();
  if (shell::crear_administrador(office.store, "Ana", "1234", "1234").ok) return true;
  std::fprintf(stderr, "El archivo ya tiene usuarios: use una copia recién generada.\n");
  return false;
}

// One plain pass over whole tables, reading one field of every row.
inline Medians plain_pass(store::TableStore& tables, const std::vector<std::string_view>& names) {
  volatile std::size_t sink = 0;
  return median_times(
      [&] {
        std::size_t seen = 0;
        for (std::string_view name : names)
          tables[name].for_each([&](const store::Row& row) { seen += row[kId].str().size(); });
        sink = seen;
      },
      kRuns);
}

inline std::size_t rows_of(store::TableStore& tables, const std::vector<std::string_view>& names) {
  std::size_t rows = 0;
  for (std::string_view name : names) rows += tables[name].count();
  return rows;
}

struct Case {
  std::string name;
  std::vector<std::string_view> tables;  // what the screen reads through
  std::function<std::string()> render;
  std::string_view must_show;  // proof that the screen rendered what is measured
};

inline bool report(Office& office, const Case& measured) {
  const std::string html = measured.render();
  if (html.find(measured.must_show) == std::string::npos) {
    std::fprintf(stderr, "%s no muestra «%.*s»\n", measured.name.c_str(),
                 static_cast<int>(measured.must_show.size()), measured.must_show.data());
    return false;
  }
  const Medians pass = plain_pass(office.tables, measured.tables);
  const Medians render = median_times([&] { (void)measured.render(); }, kRuns);
  std::printf("%s\t%zu\t%.6f\t%.6f\t%.6f\t%.6f\n", measured.name.c_str(),
              rows_of(office.tables, measured.tables), pass.wall, render.wall, pass.cpu,
              render.cpu);
  return true;
}

}  // namespace quelvo::bench
