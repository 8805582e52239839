// The server time of the screens a busy office keeps open, rendered on a large store the way the
// program renders them (the router, the desktop frame, an administrator signed in), each next to
// one plain pass over the rows that screen reads (one field of each row of the mirror).
// Prints one tab-separated line per case: case, rows passed over, then the seconds of the pass and
// of the render, as medians of wall time and of CPU time: pass wall, render wall, pass CPU, render
// CPU.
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

namespace {

using namespace quelvo;
constexpr int kRuns = 21;
const store::FieldKey kFecha("fecha");
const store::FieldKey kId("id");

// The latest day with deliveries: the store's "today", as if the office were working that day.
std::string latest_day(store::TableStore& tables) {
  std::string latest;
  tables["entregas"].for_each([&](const store::Row& row) {
    if (row[kFecha].str() > latest) latest = std::string(row[kFecha].str());
  });
  return latest;
}

// Noon in Buenos Aires (three hours behind UTC) of a "YYYY-MM-DD" day.
std::chrono::system_clock::time_point noon_of(const std::string& day) {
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

// One plain pass over whole tables, reading one field of every row.
bench::Medians plain_pass(store::TableStore& tables, const std::vector<std::string_view>& names) {
  volatile std::size_t sink = 0;
  return bench::median_times(
      [&] {
        std::size_t seen = 0;
        for (std::string_view name : names)
          tables[name].for_each([&](const store::Row& row) { seen += row[kId].str().size(); });
        sink = seen;
      },
      kRuns);
}

std::size_t rows_of(store::TableStore& tables, const std::vector<std::string_view>& names) {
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

bool report(Office& office, const Case& measured) {
  const std::string html = measured.render();
  if (html.find(measured.must_show) == std::string::npos) {
    std::fprintf(stderr, "%s no muestra «%.*s»\n", measured.name.c_str(),
                 static_cast<int>(measured.must_show.size()), measured.must_show.data());
    return false;
  }
  const bench::Medians pass = plain_pass(office.tables, measured.tables);
  const bench::Medians render = bench::median_times([&] { (void)measured.render(); }, kRuns);
  std::printf("%s\t%zu\t%.6f\t%.6f\t%.6f\t%.6f\n", measured.name.c_str(),
              rows_of(office.tables, measured.tables), pass.wall, render.wall, pass.cpu,
              render.cpu);
  return true;
}

}  // namespace

// The administration screens on a store of years of collections (generate_admin_store): the
// route sheet of a day of 300 orders, the corrections list and the database screen's payments.
std::vector<Case> administration_cases(Office& office) {
  // The screen opened once with a working value set, as the person left it, then rendered again.
  const auto opened = [&office](std::string route, std::string key, std::string value) {
    return [&office, route, key, value] {
      if (office.window.screen_path != route) {
        office.render(route);
        office.window.values[key] = value;
      }
      return office.render(route);
    };
  };
  office.window.base_ok = true;
  return {
      {"`/rutas`, a day of 300 orders",
       {"preventas", "entregas"},
       opened("/rutas", "dia", domain::today(office.now)),
       "Controlado para salir"},
      {"`/config/correcciones`, collections",
       {"cobros"},
       opened("/config/correcciones", "tipo", "cobro"),
       "Pago a cuenta"},
      {"`/config/correcciones`, collections searched by day",
       {"cobros"},
       opened("/config/correcciones", "buscar", "01/01/2021"),
       "01/01/2021"},
      {"`/config/base`, Pagos tab",
       {"cobros", "movimientos"},
       opened("/config/base", "pestana", "pagos"),
       "Mostrar más"},
  };
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "uso: %s archivo.db [administracion]\n", argv[0]);
    return 2;
  }
  Office office(argv[1]);
  office.store.start();
  if (!shell::crear_administrador(office.store, "Ana", "1234", "1234").ok) {
    std::fprintf(stderr, "El archivo ya tiene usuarios: use una copia recién generada.\n");
    return 1;
  }
  constexpr std::string_view kNew = "/entrega/nueva";
  const auto keystroke = [&](std::string typed) {
    return [&office, typed] { return office.type(kNew, "entrega.escribir", "busqueda", typed); };
  };
  if (argc == 3) {
    for (const Case& measured : administration_cases(office))
      if (!report(office, measured)) return 1;
    return 0;
  }
  const std::vector<Case> cases = {
      {"`/hoy`, today's deliveries",
       {"entregas"},
       [&] { return office.render("/hoy"); },
       "tarjeta-cabeza"},
      {"`/preventas`, order taking",
       {"preventas", "clientes"},
       [&] { return office.render("/preventas"); },
       "Para aceptar"},
      {"customer picker, search empty", {"clientes"}, keystroke(""), "entrega.cliente"},
      {"customer picker, search \"a\"", {"clientes"}, keystroke("a"), "entrega.cliente"},
      {"customer picker, search \"muñ\"", {"clientes"}, keystroke("muñ"), "entrega.cliente"},
  };
  for (const Case& measured : cases)
    if (!report(office, measured)) return 1;
  return 0;
}
