/*
 * Records one payment and its split rows in a single transaction. The entry point takes the save
 * lock and checks the permission, then the inner step validates, computes the split and writes
 * while the lock is still held. Ids and amounts are ready before the transaction opens, so a
 * refusal writes nothing.
 */
#include "shell/actions/collection_actions.h"

#include <string>

#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/collection_check.h"
#include "domain/money/new_records.h"
#include "shell/actions/action_steps.h"
#include "shell/actions/split_actions.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::number_argument;
using domain::text_argument;

ActionResult record(AppStore& store, const object& cobro) {
  // Read once, so the check and the split work from the same percentages.
  const object settings = settings_row(store);
  const std::string_view cliente_id = text_argument(cobro, "clienteId");
  const bool found = store.tables()["clientes"].get(cliente_id) != nullptr;
  const double monto = number_argument(cobro, "monto");
  if (const auto refusal = domain::check_collection(cliente_id, found,
                                                    text_argument(cobro, "fecha"), monto, settings);
      !refusal.empty())
    return refused(refusal);

  const std::string now = store.now_stamp();
  // Made before the write because the split rows and the answer both refer to it.
  const std::string cobro_id = domain::new_id();
  const domain::Split split = domain::split_amount(monto, domain::percentages(settings));
  return write_and_sync(
      store,
      [&] {
        store.tables()["cobros"].put(domain::collection_record(cobro, cobro_id, now));
        store.tables()["repartos"].bulk_put(new_split_rows("cobro", cobro_id, split, now));
      },
      {{"clienteId", cliente_id}, {"cobroId", cobro_id}});
}

}  // namespace

ActionResult guardar_cobro(AppStore& store, const object& cobro) {
  return guarded(store, SaveKind::cobro, "guardarCobro", [&] { return record(store, cobro); });
}

}  // namespace quelvo::shell
