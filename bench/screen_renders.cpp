// The server time of the screens a busy office keeps open, rendered on a large store the way the
// program renders them (the router, the desktop frame, an administrator signed in).
#include "office_bench.h"

using namespace quelvo;
using namespace quelvo::bench;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s archivo.db\n", argv[0]);
    return 2;
  }
  Office office(argv[1]);
  if (!start_signed_in(office)) return 1;
  constexpr std::string_view kNew = "/entrega/nueva";
  const auto keystroke = [&](std::string typed) {
    return [&office, typed] { return office.type(kNew, "entrega.escribir", "busqueda", typed); };
  };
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
