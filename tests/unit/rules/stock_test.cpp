/*
 * Checks how much of each product is held by open orders and how much stock that leaves. Order
 * lines are matched to a catalog product by id or by name, their quantities are added up, and the
 * sum is taken from the product's stock where that is tracked.
 */
#include "domain/orders/stock.h"

#include <gtest/gtest.h>

#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// Open orders of Milanesa (id p1), by id and typed by hand; a cancelled and a delivered one.
class StockTest : public ::testing::Test {
 protected:
  store::Row catalogo =
      testing::row(R"({"key":"catalogo","precios":[)"
                   R"({"id":"p1","nombre":"Milanesa","precio":450000,"stock":10},)"
                   R"({"id":"p2","nombre":"Queso","precio":1000},)"
                   R"({"id":"p3","nombre":"milanesa ","precio":1000,"stock":2}]})");
  std::vector<store::Row> preventas = testing::rows({
      R"({"id":"o1","estado":"pendiente","lineas":[{"detalle":"Mila","cantidad":3,)"
      R"("productoId":"p1"},{"detalle":"Queso","cantidad":2,"productoId":"p2"}]})",
      R"({"id":"o2","lineas":[{"detalle":"MILANESA","cantidad":1.25,"productoId":""}]})",
      R"({"id":"o3","estado":"cancelada","lineas":[{"detalle":"Milanesa","cantidad":7,)"
      R"("productoId":"p1"}]})",
      R"({"id":"o4","estado":"entregada","lineas":[{"detalle":"Milanesa","cantidad":7}]})",
      R"({"id":"o5","estado":"enviada","lineas":[{"detalle":"Milanesa","cantidad":0.001,)"
      R"("productoId":"p1"}]})",
  });
  store::Value precios() const { return catalogo[store::FieldKey("precios")]; }
};

// o2 has no estado and counts as open, as does o5, which is enviada; o3 and o4 are left out.
TEST_F(StockTest, OpenOrdersReserveByIdOrByName) {
  // 3 by id, 1.25 typed by hand, 0.001 by id and name alike (counted once).
  EXPECT_EQ(reserved_quantity(preventas, "p1", "Milanesa"), 4.251);
  EXPECT_EQ(reserved_quantity(preventas, "p2", "Queso"), 2);
  // o2 has an empty productoId, so an empty product id must not match it, or Pollo would get 1.25.
  EXPECT_EQ(reserved_quantity(preventas, "", "Pollo"), 0);
  // p3 shares its name with p1 and so gets 1.25 from o2 and 0.001 from o5, but not the 3 of o1,
  // whose text is "Mila".
  EXPECT_EQ(reserved_quantities(preventas, precios()), (std::vector<double>{4.251, 2, 1.251}));
}

// No stock field gives nullopt and not zero. The second argument may be the orders or a quantity
// already added up.
TEST_F(StockTest, AvailableOnlyWhereStockIsTracked) {
  EXPECT_EQ(available_stock(precios().at(0), preventas), 10 - 4.251);
  EXPECT_EQ(available_stock(precios().at(1), preventas), std::nullopt);
  EXPECT_EQ(available_stock(precios().at(2), 1.251), 2 - 1.251);
}

TEST(Stock, TwoOpenOrdersLeaveFiveAndThreeQuarters) {
  const auto preventas = testing::rows({
      R"({"id":"o1","estado":"pendiente","lineas":[{"detalle":"Queso","cantidad":3}]})",
      R"({"id":"o2","estado":"preparado","lineas":[{"detalle":"queso","cantidad":1.25}]})",
      R"({"id":"o3","estado":"cancelada","lineas":[{"detalle":"Queso","cantidad":4}]})",
  });
  const store::Row queso = testing::row(R"({"id":"q","nombre":"Queso","stock":10})");
  EXPECT_EQ(available_stock(queso.root(), preventas), 5.75);
  // Stock written as text is not tracked stock, so there is no figure at all, not 10.
  const store::Row counted_as_text = testing::row(R"({"id":"q","nombre":"Queso","stock":"10"})");
  EXPECT_EQ(available_stock(counted_as_text.root(), preventas), std::nullopt);
}

}  // namespace
}  // namespace quelvo::domain
