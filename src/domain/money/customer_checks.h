#pragma once
// Choosing an existing customer, or naming a new one, on a delivery, a collection or an order.
#include <string_view>

#include "domain/row_source.h"

namespace quelvo::domain {

// A chosen customer must be given and known: "Seleccione un cliente." or "No se encontró el
// cliente.". `found` tells whether `cliente_id` is in `clientes`.
std::string_view check_chosen_customer(std::string_view cliente_id, bool found);

// An order names its customer less precisely: missing or unknown, "Seleccione un cliente.".
std::string_view check_chosen_order_customer(std::string_view cliente_id, bool found);

// A new customer on a delivery: a name ("Falta el nombre del cliente."), a payment mode
// ("Seleccione la modalidad de pago.") and a name no customer has already, by comparison form ("Ya
// hay un cliente con ese nombre. Elíjalo en la lista."), in that order.
std::string_view check_new_delivery_customer(std::string_view nombre, std::string_view modalidad,
                                             RowSource clientes);

// A new customer on an order: the same, without the payment mode, which defaults there.
std::string_view check_new_order_customer(std::string_view nombre, RowSource clientes);

}  // namespace quelvo::domain
