/*
 * Turns customer rows into the texts the order form shows and filters them by what the person
 * types. The three detail overloads end in the same joining loop, so a stored row and a copied
 * CustomerText read alike. The search is normalised once, before the rows are walked, and matches
 * keep the order of the source.
 */
#include "screens/orders/order_customers.h"

#include "domain/comparison.h"

namespace quelvo::screens::orders {
namespace {

const store::FieldKey kNombre{"nombre"};
const store::FieldKey kTelefono{"telefono"};
const store::FieldKey kDomicilio{"domicilio"};
const store::FieldKey kLocalidad{"localidad"};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// `search` is the text as typed and `compared` its comparison form. The phone is tested against
// the former, so "11 4" does not find a stored "114". The town is shown in the details but not
// searched.
bool matches(const store::Row& cliente, std::string_view search, std::string_view compared) {
  return contains(domain::comparison_form(cliente[kNombre].str()), compared) ||
         contains(domain::comparison_form(cliente[kDomicilio].str()), compared) ||
         contains(cliente[kTelefono].str(), search);
}

}  // namespace

CustomerText customer_text(const store::Row& cliente) {
  return {std::string(cliente[kNombre].str()), std::string(cliente[kTelefono].str()),
          std::string(cliente[kDomicilio].str()), std::string(cliente[kLocalidad].str())};
}

std::string customer_details(std::string_view telefono, std::string_view domicilio,
                             std::string_view localidad) {
  std::string details;
  for (std::string_view part : {telefono, domicilio, localidad}) {
    // Empty parts are dropped before the separator is considered: no phone, "Mitre 10" and "Lanús"
    // give "Mitre 10 · Lanús".
    if (part.empty()) continue;
    if (!details.empty()) details += " · ";
    details += part;
  }
  return details;
}

std::string customer_details(const CustomerText& cliente) {
  return customer_details(cliente.telefono, cliente.domicilio, cliente.localidad);
}

std::string customer_details(const store::Row& cliente) {
  return customer_details(cliente[kTelefono].str(), cliente[kDomicilio].str(),
                          cliente[kLocalidad].str());
}

std::vector<store::Row> customers_found(domain::RowSource clientes_by_name,
                                        std::string_view search) {
  const std::string compared = domain::comparison_form(search);
  std::vector<store::Row> rows;
  clientes_by_name.for_each([&](const store::Row& cliente) {
    if (search.empty() || matches(cliente, search, compared)) rows.push_back(cliente);
  });
  return rows;
}

}  // namespace quelvo::screens::orders
