/*
 * Works out how much of each product the open orders hold and what that leaves of its stock.
 * Products are first loaded into an index, then one pass over the orders adds each line to the
 * products it matches, and the totals come out in the order the products were added. The
 * single-product functions use the same path with an index of one, so both ways of asking follow
 * the same matching rules.
 */
#include "domain/orders/stock.h"

#include <algorithm>

#include "domain/form_groups.h"
#include "domain/orders/order_states.h"
#include "domain/orders/quantities.h"
#include "domain/record_keys.h"
#include "domain/row_values.h"
#include "domain/text_hash.h"

namespace quelvo::domain {
namespace {

// The products being counted, found from an order line by id or by name.
class ProductIndex {
 public:
  // The product's position in totals_ is its identity in both lookups. Products that share an id
  // or a name form are all kept, so a line can reserve from several of them.
  void add(std::string_view id, std::string_view nombre) {
    const std::size_t product = totals_.size();
    totals_.push_back(0);
    if (!id.empty()) by_id_[std::string(id)].push_back(product);
    if (const std::size_t group = names_.group_of(nombre); group != FormGroups::npos) {
      // A new group's number equals the size of by_name_, which has to grow in step with names_.
      if (group == by_name_.size()) by_name_.emplace_back();
      by_name_[group].push_back(product);
    }
  }

  // A line counts once for each product it matches, by id, by name or both.
  void count_line(store::Value line) {
    matched_.clear();
    if (const std::string_view id = line[key::producto_id].str(); !id.empty())
      if (const auto at = by_id_.find(id); at != by_id_.end()) matched_ = at->second;
    // The name is looked up with find and not group_of, since by_name_ has no entry for a group
    // that no product opened.
    if (const std::size_t group = names_.find(line[key::detalle].str()); group != FormGroups::npos)
      matched_.insert(matched_.end(), by_name_[group].begin(), by_name_[group].end());
    // Sorting brings repeats together so that unique can drop them: product 3 by id and products 1
    // and 3 by name give 1, 3, 3 and then 1, 3.
    std::sort(matched_.begin(), matched_.end());
    matched_.erase(std::unique(matched_.begin(), matched_.end()), matched_.end());
    // A line without a readable quantity reserves nothing, whereas the preparation list counts it
    // as one.
    const double cantidad = number_of(line[key::cantidad]).value_or(0);
    for (const std::size_t product : matched_) totals_[product] += cantidad;
  }

  std::vector<double> reserved() && {
    for (double& total : totals_) total = round_quantity(total);
    return std::move(totals_);
  }

 private:
  TextMap<std::vector<std::size_t>> by_id_;
  FormGroups names_;
  std::vector<std::vector<std::size_t>> by_name_;
  std::vector<std::size_t> matched_;
  std::vector<double> totals_;
};

std::vector<double> reserve(RowSource preventas, ProductIndex index) {
  preventas.for_each([&](const store::Row& preventa) {
    if (!is_open_order_state(order_state(preventa))) return;
    const store::Value lineas = preventa[key::lineas];
    for (std::size_t i = 0; i < lineas.size(); ++i) index.count_line(lineas.at(i));
  });
  return std::move(index).reserved();
}

}  // namespace

double reserved_quantity(RowSource preventas, std::string_view producto_id,
                         std::string_view producto_nombre) {
  ProductIndex index;
  index.add(producto_id, producto_nombre);
  // Exactly one product was added, even if its id and name are empty, so front() has an element to
  // read.
  return reserve(preventas, std::move(index)).front();
}

std::vector<double> reserved_quantities(RowSource preventas, store::Value precios) {
  ProductIndex index;
  for (std::size_t i = 0; i < precios.size(); ++i)
    index.add(precios.at(i)[key::id].str(), precios.at(i)[key::nombre].str());
  return reserve(preventas, std::move(index));
}

std::optional<double> available_stock(store::Value producto, double reserved) {
  const auto stock = producto[key::stock].integer();
  if (!stock) return std::nullopt;
  // A stock of 10 with 12.5 reserved gives -2.5; the shortfall is not raised to 0.
  return static_cast<double>(*stock) - reserved;
}

std::optional<double> available_stock(store::Value producto, RowSource preventas) {
  return available_stock(
      producto, reserved_quantity(preventas, producto[key::id].str(), producto[key::nombre].str()));
}

}  // namespace quelvo::domain
