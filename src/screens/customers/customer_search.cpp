/*
 * Tests one customer row against a search the caller has already normalised, since only the stored
 * side is converted here.
 */
#include "screens/customers/customer_search.h"

#include "domain/comparison.h"
#include "domain/record_keys.h"

namespace quelvo::screens {

namespace {

const store::FieldKey kRazonSocial{"razon_social"}, kTelefono{"telefono"}, kDomicilio{"domicilio"};

}  // namespace

bool list_search_matches(const store::Row& cliente, std::string_view wanted) {
  if (wanted.empty()) return true;
  for (const store::FieldKey* field :
       {&domain::key::nombre, &kRazonSocial, &domain::key::cuit, &kTelefono, &kDomicilio}) {
    const std::string_view value = cliente[*field].str();
    // Each field is searched on its own, so a search cannot match across the end of one and the
    // start of the next; empty fields are skipped.
    if (!value.empty() && domain::comparison_form(value).find(wanted) != std::string::npos)
      return true;
  }
  return false;
}

bool portal_search_matches(const store::Row& cliente, std::string_view wanted) {
  if (wanted.empty()) return true;
  return domain::lower_case(cliente[domain::key::nombre].str()).find(wanted) != std::string::npos;
}

}  // namespace quelvo::screens
