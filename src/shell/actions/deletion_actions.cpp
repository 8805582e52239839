/*
 * Removes a record together with whatever depends on it, and queues each removal for the other
 * devices. The kind is looked up in a fixed table, the record must exist, and a plan then lists
 * what to delete and what to queue, both in order. Deletions and queue entries share one
 * transaction, so neither is kept without the other.
 */
#include "shell/actions/deletion_actions.h"

#include <string>
#include <utility>
#include <vector>

#include "domain/corrections/removals.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

// Ties the caller's `tipo` to the table it deletes from and to the refusal given when the id is
// not there.
struct DeletableKind {
  std::string_view tipo;
  std::string_view table;
  std::string_view not_found;
};

// This list decides what can be deleted: a `tipo` outside it, such as `entrega`, is refused before
// any table is read.
constexpr DeletableKind kKinds[] = {
    {"cliente", "clientes", "No se encontró el cliente."},
    {"cobro", "cobros", "No se encontró el pago."},
    {"movimiento", "movimientos", "No se encontró el movimiento."},
    {"compra", "compras", "No se encontró la compra."},
};

const DeletableKind* find_kind(std::string_view tipo) {
  for (const DeletableKind& kind : kKinds)
    if (kind.tipo == tipo) return &kind;
  return nullptr;
}

// Only reads. It must run before the deletions, since the dependants are found through rows that
// are about to go.
domain::RemovalPlan plan_removal(AppStore& store, const DeletableKind& kind, std::string_view id) {
  store::TableStore& tables = store.tables();
  if (kind.tipo == "cliente")
    return domain::plan_customer_removal(
        id, {tables["entregas"], tables["cobros"], tables["repartos"], tables["comprobantes"],
             tables["preventas"]});
  if (kind.tipo == "cobro") return domain::plan_collection_removal(id, tables["repartos"]);
  // Movements and purchases have no dependants, so the same single record is both the deletion and
  // the queue entry.
  const domain::RemovedRecord record{kind.table, std::string(id)};
  return {{record}, {record}};
}

// Deletes in the plan's order, one statement for each run of rows of one table.
void delete_in_order(AppStore& store, const std::vector<domain::RemovedRecord>& deletions) {
  // For r1 and r2 of `repartos` followed by c1 of `cobros`, this makes two calls, {r1, r2} and
  // then {c1}. A table that reappears later gets another call, which preserves the order between
  // tables. The inner loop takes at least one row, so `start` moves forward on each pass.
  for (std::size_t start = 0; start < deletions.size();) {
    std::vector<std::string> keys;
    std::size_t end = start;
    for (; end < deletions.size() && deletions[end].tabla == deletions[start].tabla; ++end)
      keys.push_back(deletions[end].id);
    store.tables()[deletions[start].tabla].bulk_delete(keys);
    start = end;
  }
}

// Keeps the plan's order and hands over the whole queue in one call.
void queue_in_order(AppStore& store, const std::vector<domain::RemovedRecord>& queue) {
  std::vector<std::pair<std::string, std::string>> items;
  items.reserve(queue.size());
  for (const domain::RemovedRecord& record : queue)
    items.emplace_back(std::string(record.tabla), record.id);
  store.queue_pending_deletions(items);
}

}  // namespace

ActionResult eliminar_de_base(AppStore& store, std::string_view tipo, std::string_view id) {
  if (auto refusal = store.refusal("eliminarDeBase")) return ActionResult::failure(*refusal);
  const DeletableKind* kind = find_kind(tipo);
  if (kind == nullptr) return refused("No se encontró el dato.");
  if (store.tables()[kind->table].get(id) == nullptr) return refused(kind->not_found);
  const domain::RemovalPlan plan = plan_removal(store, *kind, id);
  // A record that stands alone is queued before it goes; one with dependants goes first.
  const bool queue_first = kind->tipo == "movimiento" || kind->tipo == "compra";
  return write_and_sync(store, [&] {
    if (queue_first) queue_in_order(store, plan.queue);
    delete_in_order(store, plan.deletions);
    if (!queue_first) queue_in_order(store, plan.queue);
  });
}

}  // namespace quelvo::shell
