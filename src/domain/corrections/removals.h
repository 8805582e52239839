#pragma once
// Which records go when the administrator deletes a customer or a collection, in the order they are
// deleted and in the order they are queued for the server. Split rows go before the deliveries and
// collections they belong to, so no moment leaves a split row whose origin still exists without it
// being about to go too; the server hears of the customer first.
#include <string>
#include <string_view>
#include <vector>

#include "domain/row_source.h"

namespace quelvo::domain {

struct RemovedRecord {
  std::string_view tabla;  // one of the record tables
  std::string id;          // the row's key
  bool operator==(const RemovedRecord&) const = default;
};

struct RemovalPlan {
  std::vector<RemovedRecord> deletions;  // in the order they are deleted
  std::vector<RemovedRecord> queue;      // in the order they are queued as pending deletions
};

struct CustomerTables {
  RowSource entregas;
  RowSource cobros;
  RowSource repartos;
  RowSource comprobantes;
  RowSource preventas;
};

// The customer's deliveries, collections, vouchers and orders (by `cliente_id`) and every split
// row whose `origen_id` is one of those deliveries or collections. Deleted: split rows, deliveries,
// collections, vouchers, orders, the customer; queued: the customer, deliveries, collections, split
// rows, vouchers, orders. Each group keeps the tables' order. Walks all five tables once each.
RemovalPlan plan_customer_removal(std::string_view cliente_id, const CustomerTables& tables);

// The collection's split rows (`origen_id` the id, `origen_tipo` `cobro` or none) and the
// collection: deleted rows first, queued collection first. The rows are found by the id.
RemovalPlan plan_collection_removal(std::string_view cobro_id, RowSource repartos);

}  // namespace quelvo::domain
