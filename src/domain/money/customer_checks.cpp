/*
 * Validates the customer part of a form, whether an existing customer is picked or a new one is
 * named. The new-customer checks share two helpers, one for a blank name and one for a taken name,
 * and the scan of the customer table comes last, after the cheap tests.
 */
#include "domain/money/customer_checks.h"

#include "domain/name_match.h"
#include "domain/record_keys.h"
#include "domain/text.h"

namespace quelvo::domain {
namespace {

std::string_view check_name_given(std::string_view nombre) {
  return trim(nombre).empty() ? "Falta el nombre del cliente." : "";
}

std::string_view check_name_free(std::string_view nombre, RowSource clientes) {
  const SameName same(nombre);
  bool taken = false;
  clientes.for_each(
      [&](const store::Row& cliente) { taken = taken || same(cliente[key::nombre].str()); });
  return taken ? "Ya hay un cliente con ese nombre. Elíjalo en la lista." : "";
}

}  // namespace

std::string_view check_chosen_customer(std::string_view cliente_id, bool found) {
  if (cliente_id.empty()) return "Seleccione un cliente.";
  return found ? "" : "No se encontró el cliente.";
}

std::string_view check_chosen_order_customer(std::string_view cliente_id, bool found) {
  // Both failures share one message here, unlike in check_chosen_customer.
  return !cliente_id.empty() && found ? "" : "Seleccione un cliente.";
}

std::string_view check_new_delivery_customer(std::string_view nombre, std::string_view modalidad,
                                             RowSource clientes) {
  if (const auto refusal = check_name_given(nombre); !refusal.empty()) return refusal;
  if (modalidad.empty()) return "Seleccione la modalidad de pago.";
  return check_name_free(nombre, clientes);
}

std::string_view check_new_order_customer(std::string_view nombre, RowSource clientes) {
  if (const auto refusal = check_name_given(nombre); !refusal.empty()) return refusal;
  return check_name_free(nombre, clientes);
}

}  // namespace quelvo::domain
