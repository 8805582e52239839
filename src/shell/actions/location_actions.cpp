/*
 * Stores a position on an existing customer, after checking the permission, the customer and the
 * coordinates in that order.
 */
#include "shell/actions/location_actions.h"

#include "domain/corrections/correction_checks.h"
#include "domain/row_values.h"
#include "shell/actions/action_steps.h"

namespace quelvo::shell {

ActionResult guardar_ubicacion(AppStore& store, std::string_view id, double latitud,
                               double longitud) {
  if (auto refusal = store.refusal("guardarUbicacion")) return ActionResult::failure(*refusal);
  const store::Row* cliente = store.tables()["clientes"].get(id);
  if (cliente == nullptr) return refused("No se encontró el cliente.");
  if (const auto refusal = domain::check_location(latitud, longitud); !refusal.empty())
    return refused(refusal);
  // Works on a copy of the full row, so the customer's other fields survive and the stored row
  // remains available as the previous version.
  boost::json::object record = cliente->to_object();
  record["latitud"] = domain::json_number(latitud);
  record["longitud"] = domain::json_number(longitud);
  return save_changed(store, "clientes", *cliente, std::move(record));
}

}  // namespace quelvo::shell
