#include "shell/actions/correction_actions.h"

#include <string>
#include <utility>
#include <vector>

#include "domain/corrections/corrected_records.h"
#include "domain/corrections/correction_checks.h"
#include "domain/corrections/customer_correction.h"
#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/resplit.h"
#include "domain/settings.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using domain::text_argument;

bool customer_found(AppStore& store, const json::object& cambios) {
  return store.tables()["clientes"].get(text_argument(cambios, "clienteId")) != nullptr;
}

// One account's share as a split row: the existing row rewritten (even to 0), or a new one.
json::object split_row(const AppStore& store, std::string_view origen_tipo,
                       std::string_view origen_id, const domain::ResplitStep& step) {
  if (step.existing) {
    json::object row = step.existing.to_object();
    row["monto"] = step.monto;
    return store.marked(std::move(row), &step.existing);
  }
  return store.marked({{"id", domain::new_id()},
                       {"origen_tipo", origen_tipo},
                       {"origen_id", origen_id},
                       {"cuenta", step.cuenta},
                       {"monto", step.monto}},
                      nullptr);
}

// Brings the origin's split rows to the plan; rows no account uses are removed and queued so that
// the other devices remove them too. Call inside the action's transaction.
void apply_resplit(AppStore& store, std::string_view origen_tipo, std::string_view origen_id,
                   const domain::ResplitPlan& plan) {
  auto repartos = store.tables()["repartos"];
  for (const domain::ResplitStep& step : plan.steps)
    repartos.put(split_row(store, origen_tipo, origen_id, step));
  repartos.bulk_delete(plan.deletions);
  std::vector<std::pair<std::string, std::string>> removed;
  for (const std::string& key : plan.deletions) removed.emplace_back("repartos", key);
  store.queue_pending_deletions(removed);
}

struct MoneyOrigin {
  std::string_view table;        // where the corrected record lives
  std::string_view origen_tipo;  // how its split rows name it
};

// The corrected record first, then its split at the new amount, then the removed rows queued.
ActionResult save_with_resplit(AppStore& store, MoneyOrigin origin, const store::Row& previous,
                               json::object record, double amount) {
  const std::string id(previous.key());
  const domain::ResplitPlan plan =
      domain::plan_resplit(origin.origen_tipo, id, amount, store.tables()["repartos"],
                           domain::percentages(settings_row(store)));
  if (!plan.error.empty()) return refused(plan.error);
  return write_and_sync(store, [&] {
    put_changed(store, origin.table, previous, std::move(record));
    apply_resplit(store, origin.origen_tipo, id, plan);
  });
}

}  // namespace

ActionResult corregir_cliente(AppStore& store, std::string_view id, const json::object& cambios) {
  if (auto refusal = store.refusal("corregirCliente")) return ActionResult::failure(*refusal);
  const store::Row* cliente = store.tables()["clientes"].get(id);
  domain::CustomerCorrection correction = domain::correct_customer(cliente, cambios);
  if (!correction.error.empty()) return refused(correction.error);
  return save_changed(store, "clientes", *cliente, std::move(correction.cliente));
}

ActionResult corregir_entrega(AppStore& store, std::string_view id, const json::object& cambios) {
  if (auto refusal = store.refusal("corregirEntrega")) return ActionResult::failure(*refusal);
  const store::Row* entrega = store.tables()["entregas"].get(id);
  if (const auto refusal = domain::check_delivery_correction(
          entrega, cambios, customer_found(store, cambios), settings_row(store));
      !refusal.empty())
    return refused(refusal);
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
  return save_changed(store, "movimientos", *movimiento,
                      domain::corrected_movement(*movimiento, cambios));
}

ActionResult corregir_compra_base(AppStore& store, std::string_view id,
                                  const json::object& cambios) {
  if (auto refusal = store.refusal("corregirCompraBase")) return ActionResult::failure(*refusal);
  const store::Row* compra = store.tables()["compras"].get(id);
  if (const auto refusal = domain::check_purchase_correction(compra, cambios); !refusal.empty())
    return refused(refusal);
  return save_changed(store, "compras", *compra, domain::corrected_purchase(*compra, cambios));
}

}  // namespace quelvo::shell
