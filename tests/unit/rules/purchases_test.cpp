/*
 * Follows a merchandise purchase through its money rules: splitting the VAT out of a gross amount,
 * checking and building the record, paying it, and its effect on balances, the list of debts and
 * the VAT totals. The pagada flag ties these together: a purchase counts as unpaid when the flag
 * is false, and until it is paid it stays out of the balances and the VAT totals. Amounts are
 * whole cents and rates are hundredths of a percent, so 2100 is 21 %.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "domain/money/account_balance.h"
#include "domain/money/purchase_checks.h"
#include "domain/money/purchase_vat_totals.h"
#include "domain/money/unpaid_purchases.h"
#include "domain/money/vat.h"
#include "domain/settings.h"
#include "rules/rows.h"

namespace quelvo::domain {
namespace {

// VAT is rounded first and the net is what remains, so net plus VAT always gives back the gross. A
// rate of -10000 would make the divisor 10000 + rate zero, which is why that case returns the
// amount whole.
TEST(Vat, NetInsideAGrossAmount) {
  const struct {
    std::int64_t gross;
    std::int64_t rate;
    std::int64_t net;
  } cases[] = {
      {121000, 2100, 100000},
      {121000, 1050, 109502},  // VAT round(121000 × 1050 / 11050) = round(11497.7) = 11498
      {127000, 2700, 100000},
      {1, 2100, 1},  // VAT round(0.17) = 0
      {3, 2100, 2},  // VAT round(0.52) = 1
      {1000, 0, 1000},
      {-121000, 2100, -100000},
      {1000, -10000, 1000},  // no such rate: left whole
  };
  for (const auto& c : cases) EXPECT_EQ(net_of_gross(c.gross, c.rate), c.net) << c.gross;
  // Left out, the rate is 2100.
  EXPECT_EQ(net_of_gross(121000), 100000);
}

// The amount is rounded before splitting: 1210.4 becomes 1210, whose VAT is 1210 × 2100 / 12100 =
// 210. A negative amount becomes 0. Without VAT, or with a rate of 0, the net is the whole amount
// and both the rate and the flag are cleared.
TEST(Vat, PurchaseSplit) {
  const struct {
    double monto;
    bool con_iva;
    std::int64_t miles;
    PurchaseVat split;
  } cases[] = {
      {121000, true, 2100, {121000, 100000, 21000, 2100, true}},
      {121000, true, 1050, {121000, 109502, 11498, 1050, true}},
      {121000, false, 2100, {121000, 121000, 0, 0, false}},
      {121000, true, 0, {121000, 121000, 0, 0, false}},
      {1210.4, true, 2100, {1210, 1000, 210, 2100, true}},
      {-5, true, 2100, {0, 0, 0, 2100, true}},
  };
  for (const auto& c : cases) {
    const PurchaseVat split = purchase_vat_split(c.monto, c.con_iva, c.miles);
    EXPECT_EQ(split.monto, c.split.monto) << c.monto;
    EXPECT_EQ(split.neto, c.split.neto) << c.monto;
    EXPECT_EQ(split.iva, c.split.iva) << c.monto;
    EXPECT_EQ(split.miles, c.split.miles) << c.monto;
    EXPECT_EQ(split.con_iva, c.split.con_iva) << c.monto;
  }
  EXPECT_EQ(purchase_vat_split(121000, true).neto, 100000);
}

// Rows break several rules together to fix the order: date, detail, amount, then account. Blanks
// do not count as a detail.
TEST(PurchaseCheck, RulesInOrder) {
  boost::json::object settings = default_settings();
  const struct {
    std::string_view fecha;
    std::string_view detalle;
    double monto;
    double cuenta;
    std::string_view message;
  } cases[] = {
      {"2025-03-10", "Harina", 5000, 1, ""},
      {"", "", 0, 2, "Falta la fecha."},
      {"2025-03-10", "  ", 0, 2, "Falta el detalle de la compra."},
      {"2025-03-10", "Harina", 0, 2, "El monto tiene que ser mayor a cero."},
      {"2025-03-10", "Harina", 5000, 2, "La mercadería se debita únicamente de su cuenta."},
      {"2025-03-10", "Harina", 5000, 0, "La mercadería se debita únicamente de su cuenta."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_purchase(c.fecha, c.detalle, c.monto, c.cuenta, settings), c.message);
  // Moving the merchandise purpose to account 3 moves the permission with it, so account 1 is now
  // refused.
  settings["proposito_1"] = "gastos";
  settings["proposito_3"] = "mercaderia";
  EXPECT_EQ(check_purchase("2025-03-10", "Harina", 5000, 3, settings), "");
  EXPECT_EQ(check_purchase("2025-03-10", "Harina", 5000, 1, settings),
            "La mercadería se debita únicamente de su cuenta.");
}

TEST(PurchaseFields, FlagsAreStrictAndVatRateDefaults) {
  const auto fields = [](std::string_view arguments) {
    return boost::json::serialize(purchase_fields(boost::json::parse(arguments).as_object()));
  };
  // With pagada left out the purchase is taken as paid, the rate defaults to 2100, and a numeric
  // supplier id is stored as text.
  EXPECT_EQ(fields(R"({"fecha":"2025-03-10","detalle":" Harina ","monto":121000,"cuenta":1,)"
                   R"("conIva":true,"neto":100000,"iva":21000,"proveedorId":7,)"
                   R"("proveedorNombre":" Molino "})"),
            R"({"fecha":"2025-03-10","detalle":"Harina","monto":121000,"cuenta":1,)"
            R"("pagada":true,"con_iva":true,"miles":2100,"neto":100000,"iva":21000,)"
            R"("proveedor_id":"7","proveedor_nombre":"Molino"})");
  // Flags must be real booleans: 0 does not make the purchase unpaid, and "true" as text does not
  // turn VAT on. With VAT off, the rate sent is dropped and the net is the full 500 instead of the
  // 499.5 given.
  EXPECT_EQ(fields(R"({"fecha":"d","detalle":"x","monto":500,"cuenta":1,"pagada":0,)"
                   R"("conIva":"true","miles":1050,"neto":499.5})"),
            R"({"fecha":"d","detalle":"x","monto":500,"cuenta":1,"pagada":true,"con_iva":false,)"
            R"("miles":0,"neto":500,"iva":0,"proveedor_id":"","proveedor_nombre":""})");
  // The net and VAT are not worked out from the rate here: when they are missing, the net is the
  // full amount and the VAT 0. An absent date or account is stored as null.
  EXPECT_EQ(fields(R"({"monto":500,"pagada":false,"conIva":true,"miles":1050})"),
            R"({"fecha":null,"detalle":"","monto":500,"cuenta":null,"pagada":false,)"
            R"("con_iva":true,"miles":1050,"neto":500,"iva":0,"proveedor_id":"",)"
            R"("proveedor_nombre":""})");
}

// A row with no pagada mark counts as paid, so it cannot be paid a second time.
TEST(PurchasePayment, OnlyAnUnpaidPurchaseCanBePaid) {
  const store::Row unpaid = testing::row(R"({"id":"p1","pagada":false})");
  const store::Row paid = testing::row(R"({"id":"p2","pagada":true})");
  const store::Row unmarked = testing::row(R"({"id":"p3"})");
  EXPECT_EQ(check_purchase_payment(nullptr), "No se encontró la compra.");
  EXPECT_EQ(check_purchase_payment(&unpaid), "");
  EXPECT_EQ(check_purchase_payment(&paid), "Esa compra ya está pagada.");
  EXPECT_EQ(check_purchase_payment(&unmarked), "Esa compra ya está pagada.");
}

// A merchandise account fed by two collections, with one paid and one unpaid purchase.
class AccountsTest : public ::testing::Test {
 protected:
  std::vector<store::Row> repartos = testing::rows({
      R"({"id":"r1","cuenta":1,"monto":10000})",
      R"({"id":"r2","cuenta":1,"monto":5000})",
      R"({"id":"r3","cuenta":2,"monto":3000})",
      R"({"id":"r4","cuenta":4,"monto":700})",
  });
  std::vector<store::Row> movimientos = testing::rows({
      R"({"id":"m1","cuenta":2,"tipo":"pago","monto":4000})",
      R"({"id":"m2","cuenta":4,"tipo":"retiro","monto":200})",
  });
  // p1, p3 and p4 are unpaid. p5 has no marks at all, so it counts as paid and without VAT.
  std::vector<store::Row> compras = testing::rows({
      R"({"id":"p1","fecha":"2025-03-02","detalle":"Nueces","cuenta":1,"monto":6000,)"
      R"("pagada":false,"con_iva":true,"neto":4959,"iva":1041})",
      R"({"id":"p2","fecha":"2025-03-01","detalle":"Harina","cuenta":1,"monto":121000,)"
      R"("pagada":true,"con_iva":true,"neto":100000,"iva":21000})",
      R"({"id":"p3","fecha":"2025-03-02","detalle":"Ñoquis","cuenta":1,"monto":500,)"
      R"("pagada":false})",
      R"({"id":"p4","fecha":"2025-03-02","detalle":"ajo","cuenta":1,"monto":300,)"
      R"("pagada":false})",
      R"({"id":"p5","fecha":"2025-03-05","detalle":"Sal","cuenta":1,"monto":1000})",
  });
};

TEST_F(AccountsTest, UnpaidPurchasesDoNotLowerTheBalance) {
  // Account n sits at index n - 1. Account 1 ends at -107000: p2 and the unmarked p5 are taken
  // off, while the 6800 of unpaid purchases is not. Account 3 has no rows and stays at 0.
  EXPECT_EQ(account_balances(repartos, movimientos, compras),
            (std::array<std::int64_t, 4>{15000 - 121000 - 1000, 3000 - 4000, 0, 700 - 200}));
  EXPECT_EQ(account_balance(2, repartos, movimientos, compras), -1000);
  // An account outside 1 to 4 gives 0 and does not read past the array.
  EXPECT_EQ(account_balance(5, repartos, movimientos, compras), 0);
}

TEST_F(AccountsTest, UnpaidPurchasesOldestFirstThenInSpanishOrder) {
  const UnpaidPurchases unpaid = unpaid_purchases(compras);
  // These are views of the row keys, so unpaid has to outlive them.
  std::vector<std::string_view> order;
  for (const store::Row& compra : unpaid.compras) order.push_back(compra.key());
  // ajo before Nueces before Ñoquis: case does not lead, and Ñ follows N.
  EXPECT_EQ(order, (std::vector<std::string_view>{"p4", "p1", "p3"}));
  EXPECT_EQ(unpaid.total, 6000 + 500 + 300);
}

TEST_F(AccountsTest, VatTotalsOfPaidPurchasesInThePeriod) {
  // Empty bounds leave the period open on both sides. p2 gives 100000 + 21000 = 121000 with VAT
  // and p5 adds 1000 without, 122000 in all.
  const PurchaseVatTotals all = purchase_vat_totals(compras, "", "");
  EXPECT_EQ(all.con_neto, 100000);
  EXPECT_EQ(all.con_iva, 21000);
  EXPECT_EQ(all.con_total, 121000);
  EXPECT_EQ(all.sin_total, 1000);
  EXPECT_EQ(all.total, 122000);
  // p2 is dated March 1 and falls out, which leaves just the 1000 of p5.
  const PurchaseVatTotals march_2_on = purchase_vat_totals(compras, "2025-03-02", "");
  EXPECT_EQ(march_2_on.con_total, 0);
  EXPECT_EQ(march_2_on.total, 1000);
}

}  // namespace
}  // namespace quelvo::domain
