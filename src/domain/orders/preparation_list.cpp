/*
 * Adds up the goods to prepare in two passes that feed one tally: first the orders in a state to
 * prepare, then the deliveries that name no order. The tally gathers texts by group and keeps a
 * running quantity for each. Sorting waits until both passes are done, since it breaks the match
 * between group numbers and positions and gives the items away.
 */
#include "domain/orders/preparation_list.h"

#include <algorithm>

#include "domain/form_groups.h"
#include "domain/orders/order_states.h"
#include "domain/orders/quantities.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/spanish_order.h"

namespace quelvo::domain {
namespace {

class Tally {
 public:
  void add(std::string_view text, double cantidad) {
    const std::size_t group = groups_.group_of(text);
    if (group == FormGroups::npos) return;
    // A group number equal to the size marks a new product, so items_ must grow in step with
    // groups_ for one number to index both.
    if (group == items_.size()) items_.push_back({groups_.name(group)});
    items_[group].cantidad = round_quantity(items_[group].cantidad + cantidad);
  }

  std::vector<PreparationItem> sorted() && {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const PreparationItem& a, const PreparationItem& b) {
                       return spanish_before(a.nombre, b.nombre);
                     });
    return std::move(items_);
  }

 private:
  FormGroups groups_;
  std::vector<PreparationItem> items_;
};

// A line without a quantity counts as one.
double line_quantity(store::Value line) {
  // An unreadable quantity becomes 0 here, so a stored 0 also ends up counting as one; a negative
  // quantity is kept as it is.
  const double cantidad = number_of(line[key::cantidad]).value_or(0);
  return cantidad != 0 ? cantidad : 1;
}

void add_order(Tally& tally, const store::Row& preventa) {
  const store::Value lineas = preventa[key::lineas];
  if (lineas.size() == 0) return tally.add(preventa[key::descripcion].str(), 1);
  for (std::size_t i = 0; i < lineas.size(); ++i)
    tally.add(lineas.at(i)[key::detalle].str(), line_quantity(lineas.at(i)));
}

bool on_day(const store::Row& row, std::string_view day) {
  return day.empty() || row[key::fecha].str() == day;
}

}  // namespace

std::vector<PreparationItem> preparation_list(RowSource preventas, RowSource entregas,
                                              std::string_view day) {
  Tally tally;
  preventas.for_each([&](const store::Row& preventa) {
    if (is_order_state_to_prepare(order_state(preventa)) && on_day(preventa, day))
      add_order(tally, preventa);
  });
  entregas.for_each([&](const store::Row& entrega) {
    // A delivery that names an order is skipped even when that order is not in a state to prepare.
    if (entrega[key::preventa_id].str().empty() && on_day(entrega, day))
      tally.add(entrega[key::descripcion].str(), 1);
  });
  return std::move(tally).sorted();
}

}  // namespace quelvo::domain
