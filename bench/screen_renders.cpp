// The server time of the screens a busy office keeps open, rendered on a large store the way the
// program renders them (the router, the desktop frame, an administrator signed in).
#include "office_bench.h"

using namespace quelvo;
using namespace quelvo::bench;

// The administration screens on a store of years of collections (generate_admin_store): the
// route sheet of a day of 300 orders, the corrections list and the database screen's payments.
std::vector<Case> administration_cases(Office& office) {
  // The screen opened once with a working value set, as the person left it, then rendered again.
  const auto opened = [&office](std::string route, std::string key, std::string value) {
    return [&office, route, key, value] {
      if (office.window.screen_path != route) office.render(route);
      office.window.values[key] = value;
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
  if (!start_signed_in(office)) return 1;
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
      {"`/pedidos`, every order",
       {"entregas"},
       [&] { return office.render("/pedidos"); },
       "fila-pedido"},
      {"`/cobros/cuenta`, who owes",
       {"entregas", "cobros", "clientes"},
       [&] { return office.render("/cobros/cuenta"); },
       "Total a cobrar"},
      {"customer picker, search empty", {"clientes"}, keystroke(""), "entrega.cliente"},
      {"customer picker, search \"a\"", {"clientes"}, keystroke("a"), "entrega.cliente"},
      {"customer picker, search \"muñ\"", {"clientes"}, keystroke("muñ"), "entrega.cliente"},
  };
  for (const Case& measured : cases)
    if (!report(office, measured)) return 1;
  return 0;
}
