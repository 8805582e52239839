/*
 * Records a delivery along with everything it changes: possibly a new customer, the split of the
 * money collected, and the state of a linked order. The entry point takes the save lock and checks
 * the permission. Under that lock the settings and the order are read, the checks run in a fixed
 * order, ids and split are prepared, and one transaction writes it all. Nothing is written before
 * the last check has passed.
 */
#include "shell/actions/delivery_actions.h"

#include <functional>
#include <string>

#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/customer_checks.h"
#include "domain/money/delivery_check.h"
#include "domain/money/new_records.h"
#include "domain/orders/order_transitions.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/split_actions.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::number_argument;
using domain::text_argument;

// The new customer's fields, when the delivery names one instead of choosing a known customer.
const object* new_customer(const object& entrega) {
  // The pointer leads into `entrega` and lives only as long as it does. A `clienteNuevo` that is
  // not an object, null for instance, counts as not given.
  const auto* nuevo = entrega.if_contains("clienteNuevo");
  return nuevo != nullptr && nuevo->is_object() ? &nuevo->get_object() : nullptr;
}

// Only the new customer's name needs the list of customers; a chosen one is found by its key.
std::string_view check_customer(AppStore& store, const object& entrega) {
  auto clientes = store.tables()["clientes"];
  // A new customer takes precedence: when both are sent, `clienteId` is neither checked nor used.
  if (const object* nuevo = new_customer(entrega))
    return domain::check_new_delivery_customer(text_argument(*nuevo, "nombre"),
                                               text_argument(*nuevo, "modalidad"), clientes);
  const std::string_view id = text_argument(entrega, "clienteId");
  return domain::check_chosen_customer(id, clientes.get(id) != nullptr);
}

// The pre-sale order the delivery fulfils, as stored; empty when none is named or it is not found.
store::Row linked_order(AppStore& store, const object& entrega) {
  const std::string_view id = text_argument(entrega, "preventaId");
  const store::Row* order = id.empty() ? nullptr : store.tables()["preventas"].get(id);
  // Returned as a copy, so the order stays usable while the tables are being written.
  return order != nullptr ? *order : store::Row();
}

// Every check, in order; the first refusal answers.
std::string_view check_entrega(AppStore& store, const object& entrega, const object& settings,
                               const store::Row& order, std::string_view resultado) {
  const double cobrado = number_argument(entrega, "montoCobrado");
  // Wrapped as functions so that a later check runs only once the earlier ones have passed; the
  // customers are not consulted while the amounts are still refused.
  for (const auto& check : std::initializer_list<std::function<std::string_view()>>{
           [&] {
             return domain::check_delivery(text_argument(entrega, "descripcion"),
                                           number_argument(entrega, "montoTotal"),
                                           text_argument(entrega, "estado"), cobrado);
           },
           [&] { return domain::check_date_given(text_argument(entrega, "fecha")); },
           [&] { return domain::check_delivery_percentages(cobrado, settings); },
           [&] { return check_customer(store, entrega); },
           [&] { return domain::check_order_for_delivery(order ? &order : nullptr); },
           [&] {
             // Takes the normalised result, not the raw argument, so the check sees the same value
             // that will be stored.
             return domain::check_delivery_result(resultado, cobrado,
                                                  text_argument(entrega, "motivo"));
           }})
    if (const std::string_view refusal = check(); !refusal.empty()) return refusal;
  return "";
}

// The order once the delivery is recorded: its new state and the delivery that fulfilled it.
object delivered_order(const AppStore& store, const store::Row& order, std::string_view resultado,
                       std::string_view entrega_id) {
  // Starting from the stored order keeps its other fields; only the state and the delivery's id
  // are replaced. The stored row is also handed to the marking step as the previous version.
  object changed = order.to_object();
  changed["estado"] = domain::order_state_after_delivery(resultado);
  changed["entrega_id"] = entrega_id;
  return store.marked(std::move(changed), &order);
}

ActionResult record(AppStore& store, const object& entrega) {
  const object settings = settings_row(store);
  const store::Row order = linked_order(store, entrega);
  // Normalised once, then used for the checks, the delivery record and the order's new state, so
  // the three cannot disagree.
  const std::string_view resultado = domain::delivery_result(text_argument(entrega, "resultado"));
  if (const auto refusal = check_entrega(store, entrega, settings, order, resultado);
      !refusal.empty())
    return refused(refusal);

  // One stamp serves the customer, the delivery and the split rows.
  const std::string now = store.now_stamp();
  const std::string entrega_id = domain::new_id();
  const object* nuevo = new_customer(entrega);
  // A new customer gets its id here, before the write, because the delivery record and the answer
  // both need it.
  const std::string cliente_id =
      nuevo ? domain::new_id() : std::string(text_argument(entrega, "clienteId"));
  const double cobrado = number_argument(entrega, "montoCobrado");
  // Only the money collected is split, not the delivery's total: for `montoTotal` 80000 and
  // `montoCobrado` 30000, the rows share out 30000.
  const domain::Split split = domain::split_amount(cobrado, domain::percentages(settings));
  return write_and_sync(
      store,
      [&] {
        auto& tables = store.tables();
        if (nuevo) tables["clientes"].put(domain::delivery_customer(*nuevo, cliente_id, now));
        tables["entregas"].put(
            domain::delivery_record(entrega, entrega_id, cliente_id, resultado, now));
        // A delivery with nothing collected gets no split rows at all, rather than rows of zero.
        if (cobrado > 0)
          tables["repartos"].bulk_put(new_split_rows("entrega", entrega_id, split, now));
        // An empty row tests false, so a delivery without a linked order leaves `preventas`
        // untouched.
        if (order) tables["preventas"].put(delivered_order(store, order, resultado, entrega_id));
      },
      {{"clienteId", cliente_id}, {"entregaId", entrega_id}});
}

}  // namespace

// The lock covers the checks as well as the writes, so a second delivery save cannot slip in
// between them.
ActionResult guardar_entrega(AppStore& store, const object& entrega) {
  return guarded(store, SaveKind::entrega, "guardarEntrega",
                 [&] { return record(store, entrega); });
}

}  // namespace quelvo::shell
