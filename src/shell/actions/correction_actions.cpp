/*
 * Applies changes to records already stored. Each correction checks the permission, looks the row
 * up, lets the domain rules accept or refuse the changes, and then writes a changed copy.
 * Customers, movements and purchases are saved on their own, while deliveries and collections go
 * through a shared helper that also redoes their split in the same transaction.
 */
#include "shell/actions/correction_actions.h"

#include <string>
#include <utility>
#include <vector>

#include "domain/corrections/corrected_records.h"
#include "domain/corrections/correction_checks.h"
#include "domain/corrections/customer_correction.h"
#include "domain/money/argument_checks.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/split_actions.h"
#include "store/sqlite_database.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using domain::text_argument;

// Looks up the customer named in the changes, not the one on the stored record, because a
// correction may move a delivery or a payment to another customer.
bool customer_found(AppStore& store, const json::object& cambios) {
  return store.tables()["clientes"].get(text_argument(cambios, "clienteId")) != nullptr;
}

// Pairs the two names one kind of record goes by, such as table `entregas` and split origin
// `entrega`. Swapping them would look up the wrong rows.
struct MoneyOrigin {
  std::string_view table;        // where the corrected record lives
  std::string_view origen_tipo;  // how its split rows name it
};

// The corrected record first, then its split at the new amount, then the removed rows queued.
// The checks have refused percentages that do not add up, so the split has nothing left to refuse;
// should it still, nothing of the correction is kept.
ActionResult save_with_resplit(AppStore& store, MoneyOrigin origin, const store::Row& previous,
                               json::object record, double amount) {
  // An own copy of the key, so the split step does not depend on `previous` once the record has
  // been rewritten.
  const std::string id(previous.key());
  const json::object settings = settings_row(store);
  return write_and_sync(store, [&] {
    // `record` is moved out here, so this work can run only once.
    put_changed(store, origin.table, previous, std::move(record));
    const Resplit resplit = repartir_de_nuevo(store, origin.origen_tipo, id, amount, settings);
    // Throwing is what makes the transaction fail: the record written just above is undone and the
    // message becomes the action's answer.
    if (!resplit.error.empty()) throw store::StoreError(resplit.error);
  });
}

}  // namespace

ActionResult corregir_cliente(AppStore& store, std::string_view id, const json::object& cambios) {
  if (auto refusal = store.refusal("corregirCliente")) return ActionResult::failure(*refusal);
  const store::Row* cliente = store.tables()["clientes"].get(id);
  // `cliente` may be null here. The dereference below depends on the rules answering an error for
  // a missing row, so that check has to stay ahead of it.
  domain::CustomerCorrection correction = domain::correct_customer(cliente, cambios);
  if (!correction.error.empty()) return refused(correction.error);
  return save_changed(store, "clientes", *cliente, std::move(correction.cliente));
}

ActionResult corregir_entrega(AppStore& store, std::string_view id, const json::object& cambios) {
  if (auto refusal = store.refusal("corregirEntrega")) return ActionResult::failure(*refusal);
  const store::Row* entrega = store.tables()["entregas"].get(id);
  // The row may be null, and the check is given the pointer itself. Only after it accepts is
  // `*entrega` used.
  if (const auto refusal = domain::check_delivery_correction(
          entrega, cambios, customer_found(store, cambios), settings_row(store));
      !refusal.empty())
    return refused(refusal);
  // The split follows the collected amount, not the total. With `montoTotal` 120000 and
  // `montoCobrado` 50000, it is 50000 that is split again.
  return save_with_resplit(store, {"entregas", "entrega"}, *entrega,
                           domain::corrected_delivery(*entrega, cambios),
                           domain::number_argument(cambios, "montoCobrado"));
}

ActionResult corregir_pago(AppStore& store, std::string_view id, const json::object& cambios) {
  if (auto refusal = store.refusal("corregirPago")) return ActionResult::failure(*refusal);
  const store::Row* cobro = store.tables()["cobros"].get(id);
  if (const auto refusal = domain::check_collection_correction(
          cobro, cambios, customer_found(store, cambios), settings_row(store));
      !refusal.empty())
    return refused(refusal);
  // The whole `monto` of a collection is split, so any new amount redoes its rows.
  return save_with_resplit(store, {"cobros", "cobro"}, *cobro,
                           domain::corrected_collection(*cobro, cambios),
                           domain::number_argument(cambios, "monto"));
}

ActionResult corregir_movimiento_base(AppStore& store, std::string_view id,
                                      const json::object& cambios) {
  if (auto refusal = store.refusal("corregirMovimientoBase"))
    return ActionResult::failure(*refusal);
  const store::Row* movimiento = store.tables()["movimientos"].get(id);
  if (const auto refusal = domain::check_movement_correction(movimiento, cambios); !refusal.empty())
    return refused(refusal);
  // A movement is saved by itself: no split is redone for it, so the settings are not read either.
  return save_changed(store, "movimientos", *movimiento,
                      domain::corrected_movement(*movimiento, cambios));
}

ActionResult corregir_compra_base(AppStore& store, std::string_view id,
                                  const json::object& cambios) {
  if (auto refusal = store.refusal("corregirCompraBase")) return ActionResult::failure(*refusal);
  const store::Row* compra = store.tables()["compras"].get(id);
  if (const auto refusal = domain::check_purchase_correction(compra, cambios); !refusal.empty())
    return refused(refusal);
  // Saved like a movement, as a single changed row without a new split.
  return save_changed(store, "compras", *compra, domain::corrected_purchase(*compra, cambios));
}

}  // namespace quelvo::shell
