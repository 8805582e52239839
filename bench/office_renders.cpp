// The office screens on the store the opening benchmark generates (a million rows): the dashboard,
// the customer list, the busiest customer's page, the finance report over everything and the
// traceability screen, each next to one plain pass over the rows it reads.
#include <map>

#include "domain/map_link.h"
#include "office_bench.h"

using namespace quelvo;
using namespace quelvo::bench;

namespace {

const store::FieldKey kClienteId("cliente_id");

// The customer with the most deliveries.
std::string busiest_customer(store::TableStore& tables) {
  std::map<std::string, int, std::less<>> deliveries;
  tables["entregas"].for_each(
      [&](const store::Row& row) { ++deliveries[std::string(row[kClienteId].str())]; });
  return std::max_element(deliveries.begin(), deliveries.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// "Todo" pressed, then the report: the figures of every record ever stored.
std::string report_of_everything(Office& office) {
  const shell::Route route = shell::parse_route("/reporte");
  office.render("/reporte");
  const shell::Form form = {{"_evento", "reporte.todo"}};
  shell::EventContext context{{office.store, office.window, route}, form, {}, false};
  office.router.handle("reporte.todo", context);
  return office.render("/reporte");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s archivo.db\n", argv[0]);
    return 2;
  }
  Office office(argv[1]);
  if (!start_signed_in(office)) return 1;
  const std::string busiest =
      "/clientes/" + domain::percent_encode(busiest_customer(office.tables));
  const std::vector<std::string_view> money = {"entregas", "cobros", "compras", "movimientos",
                                               "repartos"};
  const std::vector<Case> cases = {
      {"`/`, dashboard",
       {"entregas", "cobros", "compras", "movimientos", "repartos", "clientes"},
       [&] { return office.render("/"); },
       "Cuentas por pagar"},
      {"`/clientes`", {"clientes"}, [&] { return office.render("/clientes"); }, "Mostrar más"},
      {"`/clientes/<id>`, the busiest customer",
       {"entregas", "cobros"},
       [&] { return office.render(busiest); },
       "Cobrado "},
      {"`/reporte`, \"Todo\"", money, [&] { return report_of_everything(office); },
       "Total cobrado"},
      {"`/trazabilidad`",
       {"entregas", "clientes"},
       [&] { return office.render("/trazabilidad"); },
       "Mostrar más"},
  };
  for (const Case& measured : cases)
    if (!report(office, measured)) return 1;
  return 0;
}
