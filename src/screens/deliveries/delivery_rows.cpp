/*
 * Gives the delivery screens their shared lookups and small pieces of page. The lookups read the
 * store on each call and keep nothing, and the customer's name is built on customer_of, so both
 * agree on when a customer is unknown. The drawing functions depend on their arguments alone.
 */
#include "screens/deliveries/delivery_rows.h"

#include "domain/deliveries/delivery_labels.h"
#include "domain/record_keys.h"

namespace quelvo::screens {

using namespace ui;
namespace key = domain::key;

std::vector<store::Row> deliveries_of_day(shell::AppStore& store, std::string_view day) {
  std::vector<store::Row> found;
  store.tables()["entregas"].for_each_reading(
      key::fecha, {day}, [&](const store::Row& entrega) { found.push_back(entrega); });
  return found;
}

// An empty id skips the lookup. The row pointed to belongs to the store, not to the caller.
const store::Row* customer_of(shell::AppStore& store, const store::Row& entrega) {
  const std::string_view id = entrega[key::cliente_id].str();
  return id.empty() ? nullptr : store.tables()["clientes"].get(id);
}

std::string customer_name(shell::AppStore& store, const store::Row& entrega) {
  const store::Row* cliente = customer_of(store, entrega);
  return cliente ? std::string((*cliente)[key::nombre].str()) : std::string("Cliente");
}

// A state outside these three gets the neutral tone, with its text still taken from
// payment_state_label.
Html payment_pill(std::string_view estado) {
  std::string_view tone = estado == "pagado"             ? "bien"
                          : estado == "falta_diferencia" ? "atencion"
                          : estado == "no_abono"         ? "peligro"
                                                         : "neutro";
  return element("span", {{"class", "pildora tono-" + std::string(tone)}},
                 {text(domain::payment_state_label(estado))});
}

Html neutral_pill(std::string_view content) {
  return element("span", {{"class", "pildora tono-neutro"}}, {text(content)});
}

Html list_or_note(const std::vector<Html>& items, std::string_view empty_note) {
  if (items.empty()) return element("p", {{"class", "nota"}}, {text(empty_note)});
  return element("div", {{"class", "lista-entregas"}}, std::move(items));
}

}  // namespace quelvo::screens
