/*
 * Copies a pre-sale order into the window's form values, turning stored numbers into text as a
 * person would type it. A flag kept among those values limits this to one run per form.
 */
#include "screens/delivery/order_prefill.h"

#include <cmath>

#include "domain/deliveries/typed_amount.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"

namespace quelvo::screens {
namespace {

namespace key = domain::key;
const store::FieldKey kSubtotal{"subtotal"};
const store::FieldKey kDescuento{"descuento"};
const store::FieldKey kDescuentoTipo{"descuento_tipo"};
const store::FieldKey kDescuentoValor{"descuento_valor"};

// Rejects a missing number, zero, negatives and fractions: 1250 passes, 1250.5 does not. This
// keeps the later cast to an integer from dropping a fraction.
bool positive_whole(std::optional<double> cents) {
  return cents && *cents > 0 && std::trunc(*cents) == *cents;
}

// The amount as the person would type it, or empty when it is not a positive whole number of
// cents.
std::string typed_cents(store::Value stored) {
  const auto cents = domain::number_of(stored);
  return positive_whole(cents) ? domain::amount_as_typed(static_cast<std::int64_t>(*cents)) : "";
}

// The form has its own discount fields, so the amount before discount is preferred. A missing or
// zero subtotal falls back to the order's total.
store::Value amount_before_discount(const store::Row& order) {
  const auto subtotal = domain::number_of(order[kSubtotal]);
  return subtotal && *subtotal != 0 ? order[kSubtotal] : order[key::total];
}

// A percentage counts only with its type set and a value above zero. Otherwise a positive discount
// amount is used, whatever the stored type, and failing that both fields are cleared.
void prefill_discount(boost::json::object& values, const store::Row& order) {
  const auto percentage = domain::number_of(order[kDescuentoValor]);
  const auto amount = domain::number_of(order[kDescuento]);
  if (order[kDescuentoTipo].str() == "porcentaje" && percentage && *percentage > 0) {
    values["descuento_tipo"] = "porcentaje";
    values["descuento_valor"] = domain::number_as_typed(*percentage);
  } else if (amount && *amount > 0) {
    values["descuento_tipo"] = "importe";
    values["descuento_valor"] = typed_cents(order[kDescuento]);
  } else {
    values["descuento_tipo"] = "";
    values["descuento_valor"] = "";
  }
}

}  // namespace

void prefill_from_order_once(boost::json::object& values, const store::Row& order,
                             std::string_view today) {
  if (values.contains("_preventa_cargada")) return;
  values["_preventa_cargada"] = true;
  const std::string_view fecha = order[key::fecha].str();
  values["fecha"] = fecha.empty() ? today : fecha;
  values["cliente_id"] = order[key::cliente_id].str();
  values["creando"] = false;
  values["descripcion"] = order[key::descripcion].str();
  values["monto"] = typed_cents(amount_before_discount(order));
  prefill_discount(values, order);
}

}  // namespace quelvo::screens
