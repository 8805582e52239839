#pragma once
// Correcting a customer's data, from the customer screens or the administrator's corrections.
#include <boost/json/object.hpp>
#include <string_view>

#include "store/row.h"

namespace quelvo::domain {

inline constexpr std::size_t kLongestCreditTermDays = 365;

struct CustomerCorrection {
  std::string_view error;       // empty when the correction may be written
  boost::json::object cliente;  // the stored customer with the changes, not yet marked
};

// `cliente` is the stored customer (null when not found). In order: a name ("Falta el nombre."), a
// payment mode of the two ("Seleccione la modalidad de pago."), the customer found ("No se encontró
// el cliente."), a taxpayer number that passes the CUIT check on its digits ("El CUIT o CUIL no es
// válido.") and a credit term of whole days up to 365 ("El plazo de cuenta corriente es una
// cantidad de días, hasta 365."; empty text removes it).
//
// Name, phone and mode are always replaced (a phone not given becomes empty); `cuit`, `plazoDias`,
// `razonSocial`, `condicionIva`, `domicilio`, `referencia` and `observacion` change only when given
// and not null. Town and position are never touched here.
CustomerCorrection correct_customer(const store::Row* cliente, const boost::json::object& cambios);

}  // namespace quelvo::domain
