#include "domain/row_source.h"

#include <gtest/gtest.h>

#include "domain/money/customer_debt.h"
#include "rules/rows.h"
#include "store/mirror_table.h"
#include "store/table_store.h"

namespace quelvo::domain {
namespace {

static_assert(VisitableRows<store::TableHandle>);
static_assert(VisitableRows<store::MirrorTable>);
static_assert(RowRange<std::vector<store::Row>>);
static_assert(!VisitableRows<std::vector<int>> && !RowRange<std::vector<int>>);
// A live table answers the narrower visits through its indexes; a vector of rows by a walk.
static_assert(RangeVisitable<store::TableHandle> && ValueLookup<store::TableHandle> &&
              TextLookup<store::TableHandle>);
static_assert(!RangeVisitable<std::vector<store::Row>> && !ValueLookup<std::vector<store::Row>> &&
              !TextLookup<std::vector<store::Row>>);

// The rules walk the live mirror of a table in place, as they walk a vector of rows.
TEST(RowSource, WalksTheMirrorAndVectorsAlike) {
  store::MirrorTable mirror("cobros");
  const auto cobros = testing::rows({R"({"id":"k1","cliente_id":"ana","monto":100})",
                                     R"({"id":"k2","cliente_id":"ana","monto":250})",
                                     R"({"id":"k3","cliente_id":"bruno","monto":7})"});
  for (const store::Row& cobro : cobros) mirror.set(cobro);
  mirror.erase("k3");  // leaves a hole the walk must skip
  EXPECT_EQ(customer_debt("ana", {}, mirror), -350);
  EXPECT_EQ(customer_debt("ana", {}, cobros), -350);
  EXPECT_EQ(customer_debt("bruno", {}, mirror), 0);
  EXPECT_EQ(customer_debt("bruno", {}, std::vector<store::Row>{store::Row(), cobros[2]}), -7);
}

}  // namespace
}  // namespace quelvo::domain
