/*
 * Takes, accepts, cancels and marks the preparation of orders kept in `preventas`. Taking an order
 * runs every check first, then builds the order and perhaps a new customer in memory, and writes
 * both in one transaction. The other three actions start from the stored row: a domain check
 * decides on it, a copy is edited, and `save_changed` replaces the row. The checks receive a null
 * row when the id is unknown and must refuse it, because the code after them dereferences the
 * pointer.
 */
#include "shell/actions/order_actions.h"

#include <optional>
#include <string>

#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/customer_checks.h"
#include "domain/money/new_records.h"
#include "domain/orders/order_taking.h"
#include "domain/orders/order_transitions.h"
#include "domain/orders/preparation_marking.h"
#include "domain/reports/commission.h"
#include "domain/row_values.h"
#include "domain/text.h"
#include "domain/text_cut.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using domain::argument_value;
using domain::text_argument;

constexpr std::size_t kSellerNameLimit = 40;
constexpr std::size_t kOrderRemarksLimit = 240;

// Whom the order is for: a customer named on the order, created with it, or one already stored.
struct OrderCustomer {
  // Look at this first: a chosen customer that is refused still comes back with `id` filled in.
  std::string_view error;
  std::string id;
  std::optional<json::object> nuevo;  // written before the order
};

// An object in `clienteNuevo` wins over `clienteId`; a missing value or one of another type falls
// through to the stored customer. Nothing is written here. A new customer travels back in `nuevo`,
// with its id already made, so that the order can refer to it and both can be stored together.
OrderCustomer order_customer(AppStore& store, const json::object& arguments) {
  auto clientes = store.tables()["clientes"];
  const json::object* nuevo = argument_value(arguments, "clienteNuevo").if_object();
  if (nuevo != nullptr) {
    const auto refusal =
        domain::check_new_order_customer(text_argument(*nuevo, "nombre"), clientes);
    if (!refusal.empty()) return {refusal, {}, {}};
    std::string id = domain::new_id();
    json::object cliente = domain::order_customer(*nuevo, id, store.now_stamp());
    return {"", std::move(id), std::move(cliente)};
  }
  const std::string_view id = text_argument(arguments, "clienteId");
  const auto refusal = domain::check_chosen_order_customer(id, clientes.get(id) != nullptr);
  return {refusal, std::string(id), std::nullopt};
}

// A number the form gives, or 0 when it gives none.
json::value number_or_zero(const json::object& arguments, std::string_view name) {
  return domain::json_number(domain::number_of(argument_value(arguments, name)).value_or(0));
}

// Holds views, not copies, so it must not outlive the arguments or the signed-in user whose text
// it points to.
struct Seller {
  std::string_view id;
  std::string_view nombre;
};

// The seller named on the order, or whoever is signed in.
Seller order_seller(const AppStore& store, const json::object& arguments) {
  std::string_view id = text_argument(arguments, "vendedorId");
  // Trimmed before the emptiness test, so a name made only of spaces counts as not given and the
  // signed-in user's name is used.
  std::string_view nombre = domain::trim(text_argument(arguments, "vendedorNombre"));
  if (id.empty()) id = store.user().usuario_id;
  if (nombre.empty()) nombre = store.user().usuario_nombre;
  return {id, domain::trimmed_and_cut(nombre, kSellerNameLimit)};
}

// Builds the row without storing it. The order is born accepted: `estado` is `pendiente` and the
// acceptance stamp and name are filled in here, the same three fields `aceptar_preventa` sets
// later on an order sent from a phone. Subtotal, discount and total are kept as the form gave them
// and are not recomputed from the lines.
json::object order_record(const AppStore& store, const json::object& arguments,
                          const domain::OrderLines& lines, std::string_view id,
                          std::string_view cliente_id) {
  const Seller seller = order_seller(store, arguments);
  // Frozen now, so a later change of the seller's rate leaves this order's commission alone.
  const double comision =
      domain::seller_commission_percentage(store.document("catalogo"), seller.id, seller.nombre);
  json::object record = {
      {"id", id},
      {"fecha", text_argument(arguments, "fecha")},
      {"cliente_id", cliente_id},
      {"descripcion", lines.descripcion},
      {"lineas", lines.lineas},
      {"subtotal", number_or_zero(arguments, "subtotal")},
      {"descuento", number_or_zero(arguments, "descuento")},
      {"descuento_tipo", text_argument(arguments, "descuentoTipo")},
      {"descuento_valor", number_or_zero(arguments, "descuentoValor")},
      {"total", domain::json_number(domain::number_argument(arguments, "total"))},
      {"observaciones",
       domain::trimmed_and_cut(text_argument(arguments, "observaciones"), kOrderRemarksLimit)},
      {"comprobante", domain::order_voucher(text_argument(arguments, "comprobante"))},
      {"vendedor_id", seller.id},
      {"vendedor_nombre", seller.nombre},
      {"comision_pct", domain::json_number(comision)},
      {"estado", "pendiente"},
      {"aceptado_en", store.now_stamp()},
      {"aceptado_por", store.user().usuario_nombre},
      {"entrega_id", ""}};
  // The null previous row tells `marked` that this order replaces nothing stored.
  return store.marked(std::move(record), nullptr);
}

// The fallback is static because a reference is returned. A missing `lineas`, or one that is not
// an array, reads as an empty list, and `order_lines` decides what to answer to that.
const json::array& lines_given(const json::object& arguments) {
  static const json::array kNone;
  const json::array* lineas = argument_value(arguments, "lineas").if_array();
  return lineas != nullptr ? *lineas : kNone;
}

// An order changed in place, once `check` lets the stored one through.
template <typename Change>
ActionResult change_order(AppStore& store, std::string_view action, std::string_view id,
                          std::string_view (*check)(const store::Row*), Change&& change) {
  // Permission comes before the lookup, so a role that may not act gets the same answer whether or
  // not the order exists.
  if (auto refusal = store.refusal(action)) return ActionResult::failure(*refusal);
  const store::Row* preventa = store.tables()["preventas"].get(id);
  if (const auto refusal = check(preventa); !refusal.empty()) return refused(refusal);
  // The edit is made on a copy because `save_changed` still needs the untouched row as the
  // previous one when it works out the marker.
  json::object record = preventa->to_object();
  change(record);
  return save_changed(store, "preventas", *preventa, std::move(record));
}

}  // namespace

// The save lock is a local held until the return, so it covers the checks, the write and the sync
// trigger; a call that cannot get it is answered with `kBusy`. Each step returns at its first
// refusal, and all of them come before the write, so a refused order leaves no customer behind.
ActionResult guardar_preventa(AppStore& store, const json::object& arguments) {
  const auto lock = store.take_save_lock(SaveKind::preventa);
  if (!lock) return refused(AppStore::kBusy);
  if (auto refusal = store.refusal("guardarPreventa")) return ActionResult::failure(*refusal);
  if (const auto refusal = domain::check_order(text_argument(arguments, "fecha"),
                                               domain::number_argument(arguments, "total"));
      !refusal.empty())
    return refused(refusal);
  // The lines are settled before the customer, since `order_record` takes both the description and
  // the stored lines from this result.
  const domain::OrderLines lines = domain::order_lines(lines_given(arguments));
  if (!lines.error.empty()) return refused(lines.error);
  OrderCustomer cliente = order_customer(store, arguments);
  if (!cliente.error.empty()) return refused(cliente.error);

  const std::string id = domain::new_id();
  const json::object preventa = order_record(store, arguments, lines, id, cliente.id);
  return write_and_sync(store,
                       [&] {
                         // Both rows go in one transaction, the customer first: the order carries
                         // its `cliente_id`, and a storage failure must not leave one without the
                         // other. For a stored customer `nuevo` is empty and only the order is
                         // written.
                         if (cliente.nuevo) store.tables()["clientes"].put(*cliente.nuevo);
                         store.tables()["preventas"].put(preventa);
                       },
                       {{"id", id}, {"clienteId", cliente.id}, {"estado", "pendiente"}});
}

// Acceptance records who did it and when along with the new state; the three fields change in one
// write.
ActionResult aceptar_preventa(AppStore& store, std::string_view id) {
  return change_order(store, "aceptarPreventa", id, domain::check_accept_order,
                      [&](json::object& record) {
                        record["estado"] = "pendiente";
                        record["aceptado_en"] = store.now_stamp();
                        record["aceptado_por"] = store.user().usuario_nombre;
                      });
}

// Only the state changes. The row stays in the table with its lines, amounts and acceptance data.
ActionResult cancelar_preventa(AppStore& store, std::string_view id) {
  return change_order(store, "cancelarPreventa", id, domain::check_cancel_order,
                      [](json::object& record) { record["estado"] = "cancelada"; });
}

ActionResult marcar_preparacion(AppStore& store, std::string_view id, const json::array& marcas,
                                bool controlado) {
  if (auto refusal = store.refusal("marcarPreparacion")) return ActionResult::failure(*refusal);
  const store::Row* preventa = store.tables()["preventas"].get(id);
  // The marking is computed whole before the order is touched: it returns either an error or the
  // complete new `lineas` together with the state that belongs to them. Both are then put into the
  // same copy, so lines and state cannot be stored apart.
  domain::PreparationMarking marking = domain::mark_preparation(preventa, marcas, controlado);
  if (!marking.error.empty()) return refused(marking.error);
  json::object record = preventa->to_object();
  record["lineas"] = std::move(marking.lineas);
  record["estado"] = marking.estado;
  return save_changed(store, "preventas", *preventa, std::move(record));
}

}  // namespace quelvo::shell
