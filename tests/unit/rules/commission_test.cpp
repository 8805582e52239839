#include "domain/reports/commission.h"

#include <gtest/gtest.h>

#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// Lucía's commission is 8 % today; her first order froze 5 %.
class CommissionTest : public ::testing::Test {
 protected:
  store::Row catalogo = testing::row(R"({"key":"catalogo","vendedores":[)"
                                     R"({"id":"v1","nombre":"Lucía Gómez","comision":8},)"
                                     R"({"id":"v2","nombre":"Pedro","comision":"12.5"},)"
                                     R"({"id":"v3","nombre":"Rita","comision":150},)"
                                     R"({"id":"v4","nombre":"Pedro","comision":3}]})");
  std::vector<store::Row> preventas = testing::rows({
      R"({"id":"o1","fecha":"2025-03-01","vendedor_id":"v1","total":100000,"comision_pct":5,)"
      R"("estado":"entregada","entrega_id":"e1"})",
      R"({"id":"o2","fecha":"2025-03-02","vendedor_id":"v1","total":50000,)"
      R"("estado":"parcial","entrega_id":"e2"})",
      R"({"id":"o3","fecha":"2025-03-03","vendedor_id":"v1","total":20000,"comision_pct":5,)"
      R"("estado":"parcial","entrega_id":"e3"})",
      R"({"id":"o4","fecha":"2025-03-04","vendedor_id":"v1","total":30000,"comision_pct":5,)"
      R"("estado":"pendiente","entrega_id":""})",
      R"({"id":"o5","fecha":"2025-03-05","vendedor_id":"v1","total":70000,"comision_pct":5,)"
      R"("estado":"cancelada"})",
      R"({"id":"o6","fecha":"2025-03-06","vendedor_id":"v2","total":10000,"comision_pct":10,)"
      R"("estado":"entregada","entrega_id":"e6"})",
      R"({"id":"o7","fecha":"2025-04-01","vendedor_id":"v1","total":10000,"comision_pct":5,)"
      R"("estado":"entregada","entrega_id":"e7"})",
      R"({"id":"o8","fecha":"2025-03-07","vendedor_id":"v1","total":4000,"comision_pct":5,)"
      R"("estado":"entregada","entrega_id":"e8"})",
  });
  std::vector<store::Row> entregas = testing::rows({
      R"({"id":"e1","monto_total":100000,"monto_cobrado":100000,"resultado":"completa"})",
      R"({"id":"e2","monto_total":50000,"monto_cobrado":12345,"resultado":"parcial"})",
      R"({"id":"e3","monto_total":20000,"monto_cobrado":20000,"resultado":"devolucion"})",
      R"({"id":"e6","monto_total":10000,"monto_cobrado":10000,"resultado":"completa"})",
      R"({"id":"e7","monto_total":10000,"monto_cobrado":10000,"resultado":"completa"})",
      R"({"id":"e8","monto_total":0,"monto_cobrado":9000,"resultado":"completa"})",
  });
};

TEST_F(CommissionTest, SellerPercentageByIdThenByName) {
  const struct {
    std::string_view id;
    std::string_view nombre;
    double percentage;
  } cases[] = {
      {"v1", "", 8},
      {"", "lucia gomez ", 8},
      {"v9", "LUCÍA GÓMEZ", 8},  // an unknown id falls back to the name
      {"v2", "", 12.5},          // a percentage written as text still reads
      {"", "Pedro", 12.5},       // the first seller of that name
      {"v4", "Pedro", 3},        // the id wins over the name
      {"v3", "", 0},             // 150 % is no percentage
      {"v9", "Nadie", 0},
      {"", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(seller_commission_percentage(&catalogo, c.id, c.nombre), c.percentage)
        << c.id << " " << c.nombre;
  EXPECT_EQ(seller_commission_percentage(nullptr, "v1", "Lucía Gómez"), 0);
}

TEST_F(CommissionTest, OnlyMoneyCollectedOnTheOrdersOwnDeliveryEarnsAtTheFrozenRate) {
  const CommissionSummary summary =
      commission_summary(preventas, entregas, "v1", "2025-03-01", "2025-03-31", &catalogo, "");
  EXPECT_EQ(summary.porcentaje, 8);
  EXPECT_EQ(summary.pedidos, 5);  // not the cancelled one, nor April's
  EXPECT_EQ(summary.vendido, 100000 + 50000 + 20000 + 30000 + 4000);
  // o1 all of 100000; o2 12345 of its partial delivery; o3 a return, nothing; o4 not delivered;
  // o8 9000 collected on a delivery without total, up to the order's 4000.
  EXPECT_EQ(summary.cobrado, 100000 + 12345 + 4000);
  // 5 % frozen in o1 although the seller has 8 % now; o2 froze none and takes today's 8 %
  // (987.6 rounds to 988).
  EXPECT_EQ(summary.comision, 5000 + 988 + 200);
}

TEST_F(CommissionTest, WithoutASellerEveryOrderCounts) {
  const CommissionSummary summary =
      commission_summary(preventas, entregas, "", "2025-03-01", "2025-03-31", &catalogo, "");
  EXPECT_EQ(summary.porcentaje, 0);
  EXPECT_EQ(summary.pedidos, 6);
  EXPECT_EQ(summary.cobrado, 116345 + 10000);
  // o2 froze no rate and no seller is named, so it earns at 0 %.
  EXPECT_EQ(summary.comision, 5000 + 200 + 1000);
}

}  // namespace
}  // namespace quelvo::domain
