/*
 * Finds the deliveries to offer for a search by customer name, latest first, and words the label
 * of each. A search is first turned into the set of customers whose name contains it; then either
 * their own deliveries are gathered and sorted, or all deliveries are walked by date and filtered.
 * Both ways return at most the requested number of rows together with the total that matched.
 */
#include "screens/traceability/delivery_picker.h"

#include <algorithm>

#include "domain/comparison.h"
#include "domain/days.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text_hash.h"
#include "screens/customers/customer_records.h"
#include "screens/deliveries/delivery_rows.h"

namespace quelvo::screens {

namespace key = domain::key;

namespace {

// Beyond this many customers a search is answered by walking the deliveries latest first, which
// stops as soon as enough are found; below it, by each customer's own deliveries.
constexpr std::size_t kFewCustomers = 20;

// Both sides are compared in their comparison form and anywhere in the name, so "ana" also finds
// "mariana". The map serves as a set of ids: its value is true in each entry and is not read.
domain::TextMap<bool> customers_named(shell::AppStore& store, std::string_view search) {
  const std::string wanted = domain::comparison_form(search);
  domain::TextMap<bool> found;
  store.tables()["clientes"].for_each([&](const store::Row& cliente) {
    if (domain::comparison_form(cliente[key::nombre].str()).find(wanted) != std::string::npos)
      found.emplace(std::string(domain::record_id(cliente)), true);
  });
  return found;
}

// Only ever shortens the list; without the test, resize would pad a short one with empty rows.
DeliveryChoices first_of(std::vector<store::Row> rows, std::size_t count, std::size_t total) {
  if (rows.size() > count) rows.resize(count);
  return {std::move(rows), total};
}

// The deliveries of the customers, counted through the index by customer.
std::size_t deliveries_of(shell::AppStore& store, const domain::TextMap<bool>& customers) {
  std::size_t total = 0;
  for (const auto& [id, named] : customers)
    store.tables()["entregas"].for_each_with_text(key::cliente_id, id,
                                                  [&](const store::Row&) { ++total; });
  return total;
}

// A null customers pointer means no filter, which is different from an empty map, which would
// match no delivery.
DeliveryChoices latest_matching(shell::AppStore& store, std::size_t count,
                                const domain::TextMap<bool>* customers) {
  std::vector<store::Row> rows;
  store.tables()["entregas"].for_each_descending(key::fecha, [&](const store::Row& entrega) {
    if (customers == nullptr || customers->contains(entrega[key::cliente_id].str()))
      rows.push_back(entrega);
    // Returning false ends the walk as soon as enough rows are held.
    return rows.size() < count;
  });
  // The walk may have stopped early, so the rows held do not give the total and it is counted
  // apart.
  const std::size_t total =
      customers ? deliveries_of(store, *customers) : store.tables()["entregas"].count();
  return first_of(std::move(rows), count, total);
}

DeliveryChoices of_few_customers(shell::AppStore& store, std::size_t count,
                                 const domain::TextMap<bool>& customers) {
  std::vector<store::Row> rows;
  for (const auto& [id, named] : customers) {
    std::vector<store::Row> own = customer_records(store.tables()["entregas"], id);
    rows.insert(rows.end(), std::make_move_iterator(own.begin()),
                std::make_move_iterator(own.end()));
  }
  // Each customer's deliveries arrive as a block, so the joined list has to be sorted by date,
  // latest first. Being stable, the sort leaves deliveries of the same date in the order they were
  // gathered.
  std::stable_sort(rows.begin(), rows.end(), [](const store::Row& a, const store::Row& b) {
    return a[key::fecha].str() > b[key::fecha].str();
  });
  // Taken before the cut: with 30 deliveries and a count of 12, the result has 12 rows and a total
  // of 30.
  const std::size_t total = rows.size();
  return first_of(std::move(rows), count, total);
}

}  // namespace

DeliveryChoices delivery_choices(shell::AppStore& store, std::string_view search,
                                 std::size_t count) {
  // The comparison form is tested instead of the raw text, so a search that reduces to nothing
  // counts as no search.
  if (domain::comparison_form(search).empty()) return latest_matching(store, count, nullptr);
  const domain::TextMap<bool> customers = customers_named(store, search);
  // Exactly 20 customers still go this way. So does a name nobody has, which gives no rows and a
  // total of 0 without walking the deliveries.
  if (customers.size() <= kFewCustomers) return of_few_customers(store, count, customers);
  return latest_matching(store, count, &customers);
}

std::string delivery_choice_label(shell::AppStore& store, const store::Row& entrega) {
  return domain::display_date(entrega[key::fecha].str()) + " · " + customer_name(store, entrega) +
         " · " + std::string(entrega[key::descripcion].str());
}

}  // namespace quelvo::screens
