#include "screens/orders/order_customers.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/spanish_order.h"

namespace quelvo::screens::orders {
namespace {

const store::FieldKey kNombre{"nombre"};
const store::FieldKey kTelefono{"telefono"};
const store::FieldKey kDomicilio{"domicilio"};
const store::FieldKey kLocalidad{"localidad"};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool matches(const store::Row& cliente, std::string_view search, std::string_view lowered) {
  return contains(domain::lower_case(cliente[kNombre].str()), lowered) ||
         contains(domain::lower_case(cliente[kDomicilio].str()), lowered) ||
         contains(cliente[kTelefono].str(), search);
}

}  // namespace

CustomerText customer_text(const store::Row& cliente) {
  return {std::string(cliente[kNombre].str()), std::string(cliente[kTelefono].str()),
          std::string(cliente[kDomicilio].str()), std::string(cliente[kLocalidad].str())};
}

std::string customer_details(const CustomerText& cliente) {
  std::string details;
  for (const std::string* part : {&cliente.telefono, &cliente.domicilio, &cliente.localidad}) {
    if (part->empty()) continue;
    if (!details.empty()) details += " · ";
    details += *part;
  }
  return details;
}

std::vector<store::Row> customers_found(domain::RowSource clientes, std::string_view search) {
  const std::string lowered = domain::lower_case(search);
  // Each name is read from its row once, not at every comparison of the sort.
  std::vector<std::pair<std::string_view, store::Row>> found;
  clientes.for_each([&](const store::Row& cliente) {
    if (search.empty() || matches(cliente, search, lowered))
      found.emplace_back(cliente[kNombre].str(), cliente);
  });
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return domain::spanish_before(a.first, b.first);
  });
  std::vector<store::Row> rows;
  rows.reserve(found.size());
  for (auto& [nombre, cliente] : found) rows.push_back(std::move(cliente));
  return rows;
}

}  // namespace quelvo::screens::orders
