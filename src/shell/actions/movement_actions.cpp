/*
 * Records a payment or withdrawal as a new row of `movimientos`. The public action runs `record`
 * through `guarded` under the movement save kind. `record` checks the arguments against the
 * current settings row, builds the whole row, and only then opens the write, so a refusal leaves
 * the table as it was.
 */
#include "shell/actions/movement_actions.h"

#include <string>

#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/money/movement_checks.h"
#include "domain/money/new_records.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

using boost::json::object;
using domain::number_argument;
using domain::text_argument;

// Who recorded it: the signed-in role; the phones of an earlier version recorded without one.
std::string_view recorded_by(const AppStore& store) {
  return store.signed_in() ? std::string_view(store.user().rol) : "repartidor";
}

ActionResult record(AppStore& store, const object& movimiento) {
  if (const auto refusal = domain::check_movement(
          text_argument(movimiento, "fecha"), number_argument(movimiento, "cuenta"),
          text_argument(movimiento, "tipo"), number_argument(movimiento, "monto"),
          settings_row(store));
      !refusal.empty())
    return refused(refusal);
  // Made once and after the checks: the same id goes into the row and back to the caller as
  // `movimientoId`, so the two cannot differ.
  const std::string movimiento_id = domain::new_id();
  const object row =
      domain::movement_record(movimiento, movimiento_id, recorded_by(store), store.now_stamp());
  return write_and_sync(store, [&] { store.tables()["movimientos"].put(row); },
                        {{"movimientoId", movimiento_id}});
}

}  // namespace

ActionResult guardar_movimiento(AppStore& store, const object& movimiento) {
  return guarded(store, SaveKind::movimiento, "guardarMovimiento",
                 [&] { return record(store, movimiento); });
}

}  // namespace quelvo::shell
