/*
 * Adds one contact with a customer to the shared `gestiones` document. The user's permission and
 * the fields are checked first. Then the stored list is read, rebuilt with the new entry and put
 * back as one document, so a refusal leaves the stored data as it was.
 */
#include "shell/actions/visit_actions.h"

#include <string>

#include "domain/days.h"
#include "domain/ids.h"
#include "domain/money/argument_checks.h"
#include "domain/orders/visits.h"
#include "domain/record_keys.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {
namespace {

namespace json = boost::json;
using domain::text_argument;

// Takes the id, the creation stamp and the user from the program and the store, never from the
// arguments, so a form cannot set them.
json::object visit_note(const AppStore& store, const json::object& arguments) {
  const std::string id = domain::new_id();
  const std::string creado = store.now_stamp();
  // A contact noted without a day happened today, the Buenos Aires day like every other day here.
  std::string fecha(text_argument(arguments, "fecha"));
  if (fecha.empty()) fecha = domain::today(store.now());
  return domain::visit_entry(
      {id, fecha, text_argument(arguments, "tipo"), text_argument(arguments, "clienteId"),
       text_argument(arguments, "clienteNombre"), text_argument(arguments, "notas"),
       text_argument(arguments, "proximo"), store.user().usuario_id, store.user().usuario_nombre,
       creado});
}

}  // namespace

ActionResult guardar_gestion(AppStore& store, const json::object& arguments) {
  if (auto refusal = store.refusal("guardarGestion")) return ActionResult::failure(*refusal);
  if (const auto refusal = domain::check_visit(text_argument(arguments, "clienteId"),
                                               text_argument(arguments, "clienteNombre"),
                                               text_argument(arguments, "tipo"));
      !refusal.empty())
    return refused(refusal);
  // Null until the document exists; the list then starts from an empty value.
  const store::Row* stored = store.document("gestiones");
  json::array lista = domain::visits_with(visit_note(store, arguments),
                                          stored ? (*stored)[domain::key::lista] : store::Value());
  const json::object document =
      store.marked_document({{"key", "gestiones"}, {"lista", std::move(lista)}});
  // The document is already complete here, so the write only has to put it.
  return write_and_sync(store, [&] { store.tables()["meta"].put(document); });
}

}  // namespace quelvo::shell
