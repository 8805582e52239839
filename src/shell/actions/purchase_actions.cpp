/*
 * Records purchases in `compras` and later marks unpaid ones as paid. Both actions go through
 * `guarded`, which receives a save kind for a new purchase and none for a payment. Each checks
 * first, prepares the marked row, and then writes it in one transaction followed by the sync.
 */
#include "shell/actions/purchase_actions.h"

#include <string>

#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/purchase_checks.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::number_argument;
using domain::text_argument;

ActionResult record(AppStore& store, const object& compra) {
  if (const auto refusal = domain::check_purchase(
          text_argument(compra, "fecha"), text_argument(compra, "detalle"),
          number_argument(compra, "monto"), number_argument(compra, "cuenta"), settings_row(store));
      !refusal.empty())
    return refused(refusal);
  const std::string compra_id = domain::new_id();
  object row{{"id", compra_id}};
  // The checked fields are laid over a row that already holds the id, so `purchase_fields` must
  // not return an `id` of its own.
  for (const auto& field : domain::purchase_fields(compra)) row[field.key()] = field.value();
  row = store.marked(std::move(row), nullptr);
  return write_and_sync(store, [&] { store.tables()["compras"].put(row); },
                        {{"compraId", compra_id}});
}

// An unknown id reaches the check as null and must be refused there, because the row is copied
// right after. Only `pagada` is changed, so the purchase keeps its date and amount.
ActionResult pay(AppStore& store, std::string_view compra_id) {
  const store::Row* found = store.tables()["compras"].get(compra_id);
  if (const auto refusal = domain::check_purchase_payment(found); !refusal.empty())
    return refused(refusal);
  const store::Row stored = *found;
  object paid = stored.to_object();
  paid["pagada"] = true;
  paid = store.marked(std::move(paid), &stored);
  return write_and_sync(store, [&] { store.tables()["compras"].put(paid); });
}

}  // namespace

ActionResult guardar_compra(AppStore& store, const object& compra) {
  return guarded(store, SaveKind::compra, "guardarCompra", [&] { return record(store, compra); });
}

ActionResult pagar_compra(AppStore& store, std::string_view compra_id) {
  return guarded(store, std::nullopt, "pagarCompra", [&] { return pay(store, compra_id); });
}

}  // namespace quelvo::shell
