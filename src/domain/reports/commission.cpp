/*
 * Computes what a seller earns on the orders of a period. The seller's percentage is found first,
 * because orders without a rate of their own need it. One pass over the orders then records their
 * figures and the deliveries they name, a second pass over the deliveries fills in what was
 * collected, and a last loop joins the two and adds up the summary.
 */
#include "domain/reports/commission.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "domain/days.h"
#include "domain/decimal.h"
#include "domain/name_match.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text_hash.h"

namespace quelvo::domain {
namespace {

// An id that matches no seller does not end the search: the name is tried next, and an empty value
// comes back if that fails too.
store::Value find_seller(store::Value vendedores, std::string_view id, std::string_view nombre) {
  const std::size_t count = vendedores.size();
  if (!id.empty())
    for (std::size_t i = 0; i < count; ++i)
      if (vendedores.at(i)[key::id].str() == id) return vendedores.at(i);
  if (nombre.empty()) return {};
  const SameName same(nombre);
  for (std::size_t i = 0; i < count; ++i)
    if (same(vendedores.at(i)[key::nombre].str())) return vendedores.at(i);
  return {};
}

// The delivery id is a view into the order's row, so the row's text must outlive the pass that
// read it. The rate is a percentage: 5 means 5%.
struct CountedOrder {
  std::string_view entrega_id;
  std::int64_t total = 0;
  double rate = 0;
};

// The defaults describe a delivery that was named but not yet read; if its row is not found, it
// goes on collecting nothing.
struct DeliveryFacts {
  std::int64_t monto_cobrado = 0;
  std::int64_t monto_total = 0;
  bool collects = false;  // made, and not a return
};

bool counts(const store::Row& preventa, std::string_view vendedor_id, std::string_view from,
            std::string_view to) {
  return preventa[key::estado].str() != "cancelada" &&
         in_period(preventa[key::fecha].str(), from, to) &&
         (vendedor_id.empty() || preventa[key::vendedor_id].str() == vendedor_id);
}

// A frozen rate of 0 is kept and earns nothing; the fallback applies only when no number can be
// read.
double frozen_rate(const store::Row& preventa, double porcentaje) {
  return number_of(preventa[key::comision_pct]).value_or(porcentaje);
}

// What the order's own delivery collected, up to what was owed for it.
std::int64_t collected_for(const CountedOrder& order, const DeliveryFacts* delivery) {
  if (delivery == nullptr || !delivery->collects) return 0;
  // A delivery total of 0 gives way to the order's total. With 0 on the delivery, 50000 on the
  // order and 60000 collected, 50000 counts.
  const std::int64_t owed = delivery->monto_total != 0 ? delivery->monto_total : order.total;
  return std::min(delivery->monto_cobrado, owed);
}

// The orders counted, and the deliveries they name, to be read in one pass.
struct SellerOrders {
  std::vector<CountedOrder> orders;
  TextMap<DeliveryFacts> deliveries;
};

SellerOrders seller_orders(RowSource preventas, std::string_view vendedor_id, std::string_view from,
                           std::string_view to, double porcentaje) {
  SellerOrders counted;
  preventas.for_each([&](const store::Row& preventa) {
    if (!counts(preventa, vendedor_id, from, to)) return;
    const std::string_view entrega_id = preventa[key::entrega_id].str();
    counted.orders.push_back(
        {entrega_id, cents_of(preventa[key::total]), frozen_rate(preventa, porcentaje)});
    // The map owns its keys, hence the copy of the id. Orders that name the same delivery share
    // one entry.
    if (!entrega_id.empty() && !counted.deliveries.contains(entrega_id))
      counted.deliveries.emplace(std::string(entrega_id), DeliveryFacts{});
  });
  return counted;
}

void read_deliveries(TextMap<DeliveryFacts>& deliveries, RowSource entregas) {
  entregas.for_each([&](const store::Row& entrega) {
    // Deliveries that no counted order names are passed over, so the map does not grow here.
    const auto at = deliveries.find(record_id(entrega));
    if (at == deliveries.end()) return;
    const std::string_view resultado = entrega[key::resultado].str();
    at->second = {cents_of(entrega[key::monto_cobrado]), cents_of(entrega[key::monto_total]),
                  resultado != "devolucion" && resultado != "no_realizada"};
  });
}

}  // namespace

double seller_commission_percentage(const store::Row* catalogo, std::string_view vendedor_id,
                                    std::string_view vendedor_nombre) {
  if (catalogo == nullptr || !*catalogo) return 0;
  const store::Value seller =
      find_seller((*catalogo)[key::vendedores], vendedor_id, vendedor_nombre);
  const auto percentage = number_of(seller[key::comision]);
  // A percentage outside the range gives 0 and is not brought to the nearest limit: 120 becomes 0,
  // not 100.
  return percentage && *percentage >= 0 && *percentage <= 100 ? *percentage : 0;
}

CommissionSummary commission_summary(RowSource preventas, RowSource entregas,
                                     std::string_view vendedor_id, std::string_view from,
                                     std::string_view to, const store::Row* catalogo,
                                     std::string_view vendedor_nombre) {
  CommissionSummary summary;
  summary.porcentaje = seller_commission_percentage(catalogo, vendedor_id, vendedor_nombre);
  SellerOrders counted = seller_orders(preventas, vendedor_id, from, to, summary.porcentaje);
  // This must come before the loop below, which would otherwise find every delivery still at its
  // defaults and collect nothing.
  read_deliveries(counted.deliveries, entregas);
  for (const CountedOrder& order : counted.orders) {
    // An order without a delivery id finds no entry, since empty ids are not put in the map. It
    // still adds to vendido and pedidos.
    const auto at = counted.deliveries.find(order.entrega_id);
    const std::int64_t collected =
        collected_for(order, at == counted.deliveries.end() ? nullptr : &at->second);
    summary.vendido += order.total;
    summary.cobrado += collected;
    // 50000 collected at a rate of 2.5 earns 1250. Rounding each order apart can give a sum that
    // differs from rounding the total once.
    summary.comision += to_whole(static_cast<double>(collected) * order.rate / 100).value_or(0);
  }
  summary.pedidos = static_cast<std::int64_t>(counted.orders.size());
  return summary;
}

}  // namespace quelvo::domain
