/*
 * Gathers the answers of the shared checks on a collection and returns the first refusal.
 */
#include "domain/money/collection_check.h"

#include "domain/money/argument_checks.h"
#include "domain/money/customer_checks.h"

namespace quelvo::domain {

std::string_view check_collection(std::string_view cliente_id, bool found, std::string_view fecha,
                                  double monto, const boost::json::object& settings) {
  // The list is built in full before the loop starts, so every check runs; its order only decides
  // which message wins.
  for (const std::string_view refusal :
       {check_chosen_customer(cliente_id, found), check_date_given(fecha), check_amount(monto),
        check_split_percentages(settings)})
    if (!refusal.empty()) return refusal;
  return "";
}

}  // namespace quelvo::domain
