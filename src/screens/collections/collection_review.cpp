/*
 * Checks the customer before the amount; an unreadable amount, 0 and a negative one share one
 * refusal.
 */
#include "screens/collections/collection_review.h"

namespace quelvo::screens {

std::string review_collection(bool customer_found, std::optional<std::int64_t> amount) {
  if (!customer_found) return "Seleccione un cliente.";
  if (!amount || *amount <= 0) return "El monto tiene que ser mayor a cero.";
  return {};
}

}  // namespace quelvo::screens
