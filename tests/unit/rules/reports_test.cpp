/*
 * Checks the report figures against small sets of rows whose totals can be added up by hand. A
 * fixture holds deliveries, collections, purchases, movements, split rows and customers, built
 * anew for each test, and the tests hand them to the report functions with a first and a last day,
 * where an empty day leaves that end open. One test adds odd rows, copies everything into a table
 * store and requires the same results from the tables as from the rows. The margins test has rows
 * of its own, because it turns on rounding.
 */
#include <gtest/gtest.h>

#include "domain/money/purchase_vat_totals.h"
#include "domain/money/unpaid_purchases.h"
#include "domain/reports/collected_by_purpose.h"
#include "domain/reports/daily_series.h"
#include "domain/reports/period_figures.h"
#include "domain/reports/thinnest_margins.h"
#include "domain/reports/top_customers.h"
#include "domain/reports/top_products.h"
#include "domain/settings.h"
#include "rules/rows.h"
#include "store/table_store.h"
#include "support/temp_folder.h"

namespace quelvo::domain {
namespace {

// March 2025: deliveries on the 1st and 3rd, one in February, one not made; a collection on the
// 2nd; split rows for all of them.
class ReportsTest : public ::testing::Test {
 protected:
  // e1 and e2 are the same product in different case and with a trailing space, while e2 and e3
  // together give Ana 10000, the same as Bruno. The 90000 of e4 is far larger than the rest, so a
  // total that wrongly takes it in is plain to see. Neither zoe nor perdido has a row in clientes.
  std::vector<store::Row> entregas = testing::rows({
      R"({"id":"e1","fecha":"2025-03-01","cliente_id":"bruno","descripcion":"Milanesa",)"
      R"("monto_total":10000,"monto_cobrado":10000,"resultado":"completa"})",
      R"({"id":"e2","fecha":"2025-03-03","cliente_id":"ana","descripcion":"milanesa ",)"
      R"("monto_total":6000,"monto_cobrado":0,"resultado":"devolucion"})",
      R"({"id":"e3","fecha":"2025-03-03","cliente_id":"ana","descripcion":"Queso",)"
      R"("monto_total":4000,"monto_cobrado":1000,"resultado":"parcial"})",
      R"({"id":"e4","fecha":"2025-03-03","cliente_id":"zoe","descripcion":"Pollo",)"
      R"("monto_total":90000,"monto_cobrado":0,"resultado":"no_realizada"})",
      R"({"id":"e5","fecha":"2025-02-28","cliente_id":"ana","descripcion":"Queso",)"
      R"("monto_total":7000,"monto_cobrado":7000,"resultado":"completa"})",
      R"({"id":"e6","fecha":"2025-03-04","cliente_id":"perdido","descripcion":"  ",)"
      R"("monto_total":500,"monto_cobrado":0,"resultado":"completa"})",
  });
  // This falls on a day without deliveries, so the 2nd shows whether money from collections is
  // counted by itself.
  std::vector<store::Row> cobros = testing::rows({
      R"({"id":"k1","fecha":"2025-03-02","cliente_id":"ana","monto":2000})",
  });
  // p1 is unpaid and inside March, p2 is paid and inside March, and p3 is paid but in February.
  // Only p2 meets both conditions for the March purchases.
  std::vector<store::Row> compras = testing::rows({
      R"({"id":"p1","fecha":"2025-03-01","detalle":"MILANESA","monto":12000,"pagada":false})",
      R"({"id":"p2","fecha":"2025-03-02","detalle":"Queso","monto":3000,"pagada":true})",
      R"({"id":"p3","fecha":"2025-02-01","detalle":"Queso","monto":99999,"pagada":true})",
  });
  std::vector<store::Row> movimientos = testing::rows({
      R"({"id":"m1","fecha":"2025-03-02","cuenta":4,"tipo":"retiro","monto":1500})",
      R"({"id":"m2","fecha":"2025-03-05","cuenta":2,"tipo":"pago","monto":500})",
  });
  // r1 to r4 share out the 10000 of e1 in equal parts. r5 has no origen_tipo but carries the id of
  // collection k1, and r8 holds its account as the text "3"; both must still be counted.
  std::vector<store::Row> repartos = testing::rows({
      R"({"id":"r1","origen_tipo":"entrega","origen_id":"e1","cuenta":1,"monto":2500})",
      R"({"id":"r2","origen_tipo":"entrega","origen_id":"e1","cuenta":2,"monto":2500})",
      R"({"id":"r3","origen_tipo":"entrega","origen_id":"e1","cuenta":3,"monto":2500})",
      R"({"id":"r4","origen_tipo":"entrega","origen_id":"e1","cuenta":4,"monto":2500})",
      R"({"id":"r5","origen_id":"k1","cuenta":1,"monto":2000,"updated_at":"2025-03-02"})",
      R"({"id":"r6","origen_tipo":"entrega","origen_id":"e5","cuenta":1,"monto":7000,)"
      R"("updated_at":"2025-03-10T10:00:00.000Z"})",
      R"({"id":"r7","origen_tipo":"ajuste","origen_id":"e3","cuenta":1,"monto":1})",
      R"({"id":"r8","origen_tipo":"entrega","origen_id":"e3","cuenta":"3","monto":1000})",
  });
  std::vector<store::Row> clientes = testing::rows({
      R"({"id":"bruno","nombre":"Bruno"})",
      R"({"id":"ana","nombre":"Ana"})",
  });
};

// The March money is 10000 from e1, 1000 from e3 and 2000 from k1, so 13000. Taking off 3000 of
// paid purchases and 2000 of movements leaves 8000 as utilidad.
TEST_F(ReportsTest, PeriodFiguresPlaceEachRecordByItsOwnDay) {
  const PeriodFigures march =
      period_figures(entregas, cobros, compras, movimientos, "2025-03-01", "2025-03-31");
  EXPECT_EQ(march.cobrado, 10000 + 1000 + 2000);
  EXPECT_EQ(march.comprado, 3000);  // the unpaid Milanesa purchase does not count
  EXPECT_EQ(march.gastado, 1500 + 500);
  EXPECT_EQ(march.utilidad, 13000 - 3000 - 2000);
  // With both ends open, e5 of February adds its 7000 to the 13000 of March.
  EXPECT_EQ(period_figures(entregas, cobros, compras, movimientos, "", "").cobrado, 20000);
}

// A split row has no day of its own that counts: it takes the day of the delivery or collection it
// points to. The account number then leads, through the proposito_N settings, to one of the four
// sums.
TEST_F(ReportsTest, CollectedSplitFollowsThePurposeOfEachAccount) {
  boost::json::object settings = default_settings();
  const CollectedByPurpose march =
      collected_by_purpose(entregas, cobros, repartos, settings, "2025-03-01", "2025-03-31");
  // e5's row was changed in March but belongs to a February delivery; r7 is of another kind.
  EXPECT_EQ(march.costo, 2500 + 2000);
  EXPECT_EQ(march.gastos, 2500);
  // r3 gives 2500 and r8 gives 1000, the latter only if the account written as text is read as 3.
  EXPECT_EQ(march.transporte, 2500 + 1000);
  EXPECT_EQ(march.ganancia, 2500);
  // Accounts 1 and 4 change purpose while the rows stay the same, so the 4500 of account 1 becomes
  // ganancia and the 2500 of account 4 becomes costo. Sums tied to fixed account numbers would
  // fail here.
  settings["proposito_1"] = "ganancia";
  settings["proposito_4"] = "mercaderia";
  const CollectedByPurpose swapped =
      collected_by_purpose(entregas, cobros, repartos, settings, "2025-03-01", "2025-03-31");
  EXPECT_EQ(swapped.ganancia, 4500);
  EXPECT_EQ(swapped.costo, 2500);
}

TEST_F(ReportsTest, DailySeriesHasEveryDayZerosIncluded) {
  // Both end days are included and the range crosses the end of a month: 28 February and then 1 to
  // 5 March make six days, as 2025 has no 29 February.
  const std::vector<DayFigures> series = daily_series(entregas, cobros, "2025-02-28", "2025-03-05");
  // This has to be an ASSERT: the loop below runs up to series.size() and uses the same index on
  // expected, which has six entries.
  ASSERT_EQ(series.size(), 6u);
  // The 3rd counts three deliveries because e4 is included even though it was not made, unlike in
  // the customer and product rankings. Its collected sum is only the 1000 of e3.
  const struct {
    std::string_view fecha;
    std::int64_t entregas;
    std::int64_t cobrado;
  } expected[] = {{"2025-02-28", 1, 7000}, {"2025-03-01", 1, 10000}, {"2025-03-02", 0, 2000},
                  {"2025-03-03", 3, 1000}, {"2025-03-04", 1, 0},     {"2025-03-05", 0, 0}};
  for (std::size_t i = 0; i < series.size(); ++i) {
    EXPECT_EQ(series[i].fecha, expected[i].fecha);
    EXPECT_EQ(series[i].entregas, expected[i].entregas) << expected[i].fecha;
    EXPECT_EQ(series[i].cobrado, expected[i].cobrado) << expected[i].fecha;
  }
  // A range whose start is after its end gives an empty series, not an error.
  EXPECT_TRUE(daily_series(entregas, cobros, "2025-03-05", "2025-03-01").empty());
}

// Ana and Bruno tie at 10000, and the name decides who comes first. zoe is absent because her one
// delivery was not made, which leaves three customers.
TEST_F(ReportsTest, TopCustomersEqualTotalsByName) {
  const auto top = top_customers(entregas, clientes, "2025-03-01", "2025-03-31");
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].nombre, "Ana");  // 6000 + 4000 ties Bruno's 10000
  EXPECT_EQ(top[0].cliente_id, "ana");
  EXPECT_EQ(top[0].total, 10000);
  // e2 and e3 both count, although one is a devolucion and the other a parcial; e5 is hers too but
  // lies in February.
  EXPECT_EQ(top[0].cantidad, 2);
  EXPECT_EQ(top[1].nombre, "Bruno");
  EXPECT_EQ(top[2].nombre, "Cliente");  // not in clientes
  EXPECT_EQ(top[2].total, 500);
  // The optional last argument caps the length of the list.
  EXPECT_EQ(top_customers(entregas, clientes, "2025-03-01", "2025-03-31", 1).size(), 1u);
}

TEST_F(ReportsTest, TopProductsJoinDescriptionsByComparisonForm) {
  const auto top = top_products(entregas, "", "");
  // The blank description is skipped and the undelivered Pollo does not count.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].nombre, "Milanesa");  // named as first written; ties Queso in count
  EXPECT_EQ(top[0].cantidad, 2);
  // 10000 from e1 and 6000 from e2, joined although one description has a capital and the other a
  // trailing space.
  EXPECT_EQ(top[0].total, 16000);
  EXPECT_EQ(top[1].nombre, "Queso");
  EXPECT_EQ(top[1].cantidad, 2);
  // 4000 from e3 and 7000 from e5, which counts because both ends of the period are open.
  EXPECT_EQ(top[1].total, 11000);
  // From the 2nd on, the product is named as written on the 3rd.
  EXPECT_EQ(top_products(entregas, "2025-03-02", "").front().nombre, "milanesa");
}

// A live table is read through its indexes, a list of rows by walking it: both must give the same
// figures in the same order, odd rows included. A delivery without a day or with an hour in it, and
// a collection whose id is empty, which an empty origin of a split row matches.
TEST_F(ReportsTest, LiveTablesGiveTheFiguresTheirRowsGive) {
  entregas.push_back(testing::row(R"({"id":"e7","cliente_id":"ana","descripcion":"Pan",)"
                                  R"("monto_total":800,"monto_cobrado":800})"));
  entregas.push_back(
      testing::row(R"({"id":"e8","fecha":"2025-03-03T09:30","cliente_id":"bruno",)"
                   R"("descripcion":"Queso","monto_total":900,"monto_cobrado":900})"));
  // This collection has neither a customer nor a usable id, but its 300 still belongs to the money
  // of the 5th.
  cobros.push_back(testing::row(R"({"id":"","fecha":"2025-03-05","monto":300})"));
  // r9 has a number as its origin and r10 has none at all. An index and a walk could easily part
  // ways on such values, so both are put to the test.
  repartos.push_back(testing::row(R"({"id":"r9","origen_id":3,"cuenta":2,"monto":40})"));
  repartos.push_back(testing::row(R"({"id":"r10","cuenta":4,"monto":60})"));
  // The day is a number here and not text, and pagada is missing. Whatever the rules make of that,
  // they must make the same of it for a table and for a list.
  compras.push_back(testing::row(R"({"id":"p4","fecha":20250301,"detalle":"Queso","monto":5})"));
  // The folder is declared before the store, so it is destroyed after it and outlives the use of
  // the database file inside it.
  test::TempFolder folder;
  store::TableStore tables;
  tables.abrir(folder.path() / "quelvo.db");
  for (const auto& [name, rows] : {std::pair{"entregas", &entregas},
                                   {"cobros", &cobros},
                                   {"compras", &compras},
                                   {"movimientos", &movimientos},
                                   {"repartos", &repartos},
                                   {"clientes", &clientes}})
    for (const store::Row& row : *rows) tables[name].put(row.to_object());
  const auto live = [&](std::string_view name) { return tables[name]; };
  const boost::json::object settings = default_settings();
  // The periods cover both ends open, a whole month, an open end, an open start and a single day,
  // so each way of bounding a range is compared. The 3rd is also the day of e8, whose date carries
  // an hour.
  const struct {
    std::string_view from, to;
  } periods[] = {{"", ""},
                 {"2025-03-01", "2025-03-31"},
                 {"2025-03-03", ""},
                 {"", "2025-03-01"},
                 {"2025-03-03", "2025-03-03"}};
  for (const auto& [from, to] : periods) {
    // Names the period in a failure message, since the same checks run for each one.
    SCOPED_TRACE(std::string(from) + " / " + std::string(to));
    // Whole results are compared here and below, so for the lists a different order fails as well
    // as a different figure.
    EXPECT_EQ(period_figures(live("entregas"), live("cobros"), live("compras"), live("movimientos"),
                             from, to),
              period_figures(entregas, cobros, compras, movimientos, from, to));
    EXPECT_EQ(collected_by_purpose(live("entregas"), live("cobros"), live("repartos"), settings,
                                   from, to),
              collected_by_purpose(entregas, cobros, repartos, settings, from, to));
    EXPECT_EQ(daily_series(live("entregas"), live("cobros"), from, to),
              daily_series(entregas, cobros, from, to));
    EXPECT_EQ(top_customers(live("entregas"), live("clientes"), from, to),
              top_customers(entregas, clientes, from, to));
    EXPECT_EQ(top_products(live("entregas"), from, to), top_products(entregas, from, to));
    EXPECT_EQ(thinnest_margins(live("entregas"), live("compras"), from, to),
              thinnest_margins(entregas, compras, from, to));
    EXPECT_EQ(purchase_vat_totals(live("compras"), from, to),
              purchase_vat_totals(compras, from, to));
  }
  const UnpaidPurchases unpaid = unpaid_purchases(live("compras"));
  // Only p1 is listed: p2 and p3 are paid, and p4, which has no pagada field, is not taken as
  // unpaid.
  ASSERT_EQ(unpaid.compras.size(), 1u);
  EXPECT_EQ(unpaid.compras[0].key(), "p1");
  EXPECT_EQ(unpaid.total, unpaid_purchases(compras).total);
}

// The margin is the sale less the cost, as a percentage of the sale, rounded to one decimal. For
// Queso that is (4000 - 3000) / 4000 = 25, and for Pan 2000 / 3000 = 66.67, shown as 66.7.
TEST(ThinnestMargins, LowestFirstAndBelowCostIsNegative) {
  const auto entregas = testing::rows({
      R"({"id":"e1","fecha":"2025-03-01","descripcion":"Milanesa","monto_total":10000})",
      R"({"id":"e2","fecha":"2025-03-01","descripcion":"Queso","monto_total":4000})",
      R"({"id":"e3","fecha":"2025-03-01","descripcion":"Pan","monto_total":3000})",
      R"({"id":"e4","fecha":"2025-03-01","descripcion":"Sal","monto_total":1000})",
      R"({"id":"e5","fecha":"2025-03-01","descripcion":"Aceite","monto_total":2000})",
      R"({"id":"e6","fecha":"2025-03-01","descripcion":"Arroz","monto_total":2000})",
  });
  // p1 is unpaid and still counts as cost here, unlike in period_figures. Azúcar was bought but
  // not sold in the period, so it has no margin to show.
  const auto compras = testing::rows({
      R"({"id":"p1","fecha":"2025-03-01","detalle":"MILANESA ","monto":12000,"pagada":false})",
      R"({"id":"p2","fecha":"2025-03-01","detalle":"queso","monto":3000})",
      R"({"id":"p3","fecha":"2025-03-01","detalle":"Pan","monto":1000})",
      R"({"id":"p4","fecha":"2025-03-01","detalle":"Azúcar","monto":500})",
      R"({"id":"p5","fecha":"2025-03-01","detalle":"Aceite","monto":2001})",
      R"({"id":"p6","fecha":"2025-03-01","detalle":"Arroz","monto":1999})",
      R"({"id":"p7","fecha":"2025-02-01","detalle":"Sal","monto":100})",
  });
  const auto margins = thinnest_margins(entregas, compras, "2025-03-01", "2025-03-31");
  const struct {
    std::string_view nombre;
    std::int64_t venta;
    std::int64_t costo;
    double margen;
  } expected[] = {
      {"Milanesa", 10000, 12000, -20},
      {"Aceite", 2000, 2001, 0},   // -0.05 %: -0.5 tenths round up to 0
      {"Arroz", 2000, 1999, 0.1},  // 0.05 %: 0.5 tenths round up
      {"Queso", 4000, 3000, 25},
      {"Pan", 3000, 1000, 66.7},
  };
  // Stops the test on a wrong size, because the loop indexes expected by the size of margins.
  ASSERT_EQ(margins.size(), 5u);  // Sal was bought only in February
  for (std::size_t i = 0; i < margins.size(); ++i) {
    EXPECT_EQ(margins[i].nombre, expected[i].nombre);
    EXPECT_EQ(margins[i].venta, expected[i].venta) << expected[i].nombre;
    EXPECT_EQ(margins[i].costo, expected[i].costo) << expected[i].nombre;
    EXPECT_DOUBLE_EQ(margins[i].margen, expected[i].margen) << expected[i].nombre;
  }
  EXPECT_EQ(thinnest_margins(entregas, compras, "2025-03-01", "2025-03-31", 2).size(), 2u);
}

}  // namespace
}  // namespace quelvo::domain
