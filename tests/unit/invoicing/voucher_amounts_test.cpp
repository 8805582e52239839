/*
 * Checks the arithmetic, validation and numbering behind a voucher against tables of literal
 * values. Money is in whole cents and a rate in hundredths of a percent, so 2100 is 21 %. The
 * amounts tests follow the data upward: a line is split into net, VAT and total, lines are summed
 * into a VoucherAmounts, and apply_discount then shrinks that result. The voucher check and the
 * numbering are tested on their own, and no state passes from one test to another.
 */
#include "invoicing/voucher_amounts.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "domain/row_source.h"
#include "invoicing/voucher_check.h"
#include "invoicing/voucher_numbers.h"
#include "store/row.h"

namespace quelvo::test {
namespace {

using invoicing::VoucherLine;

TEST(VoucherAmounts, LineAmountsInBothPriceModes) {
  const struct {
    double cantidad;
    std::int64_t precio, miles;
    // Decides how precio is read. With true, VAT is added on top: 200000 × 2100 / 10000 = 42000.
    // With false, precio already contains it, so VAT is taken out of the total, 121000 × 2100 /
    // 12100 = 21000, and the net is what remains.
    bool net;
    std::int64_t neto, iva, total;
  } cases[] = {
      {2, 100000, 2100, true, 200000, 42000, 242000},   // Factura A, 2 × 1000.00 at 21 %
      {1, 121000, 2100, false, 100000, 21000, 121000},  // Factura B, 1210.00 with VAT
      {1, 12100, 2100, false, 10000, 2100, 12100},
      {1.5, 333, 0, false, 500, 0, 500},   // 499.5 rounds up
      {1, 50, 1050, true, 50, 5, 55},      // 5.25 rounds to 5
      {1, 10, 2100, false, 8, 2, 10},      // 1.735… rounds to 2
      {0.001, 50, 0, false, 0, 0, 0},      // 0.05 cents rounds to 0
      {3, 105, 2700, true, 315, 85, 400},  // 85.05 rounds to 85
      {1, 150, 1050, true, 150, 16, 166},  // 15.75 rounds to 16
      {1, 2, 2500, true, 2, 1, 3},         // exactly half: 0.5 → 1
      {1, 6, 2500, false, 5, 1, 6},        // 6 × 2500 / 12500 = 1.2 → 1
  };
  for (const auto& c : cases) {
    const invoicing::LineAmounts amounts =
        invoicing::line_amounts(c.cantidad, c.precio, c.miles, c.net);
    EXPECT_EQ(amounts.neto, c.neto) << c.cantidad << " × " << c.precio;
    EXPECT_EQ(amounts.iva, c.iva) << c.cantidad << " × " << c.precio;
    EXPECT_EQ(amounts.total, c.total) << c.cantidad << " × " << c.precio;
  }
}

TEST(VoucherAmounts, SumsAndRatesInOrderOfFirstAppearance) {
  // The final true means net prices. Rate 2100 returns in the third line and has to join the first
  // entry, 42000 + 1050 = 43050, so four lines give three rates.
  const invoicing::VoucherAmounts amounts = invoicing::voucher_amounts({{"Yerba", 2, 100000, 2100},
                                                                        {"Pan", 1, 10000, 1050},
                                                                        {"Azúcar", 1, 5000, 2100},
                                                                        {"Raro", 1, 1000, 500}},
                                                                       true);
  EXPECT_EQ(amounts.neto, 216000);
  EXPECT_EQ(amounts.iva, 42000 + 1050 + 1050 + 50);
  EXPECT_EQ(amounts.total, amounts.neto + amounts.iva);
  // Stops the test on a wrong count, because the indexing below would read past the end of the
  // vector.
  ASSERT_EQ(amounts.ivas.size(), 3u);
  EXPECT_EQ(amounts.ivas[0].miles, 2100);
  EXPECT_EQ(amounts.ivas[0].etiqueta, "21%");
  EXPECT_EQ(amounts.ivas[0].monto, 43050);
  EXPECT_EQ(amounts.ivas[1].etiqueta, "10,5%");
  EXPECT_EQ(amounts.ivas[2].etiqueta, "");  // a rate outside the list keeps its amount
  EXPECT_EQ(amounts.ivas[2].monto, 50);
  // Without a discount the subtotal and the total are the same figure.
  EXPECT_EQ(amounts.subtotal, amounts.total);
}

TEST(VoucherAmounts, ADiscountIsSpreadOverTheLinesAndTheLastTakesTheRoundingCents) {
  // 10 % of 10001 is 1000.1, a discount of 1000: the total is 9001.
  invoicing::VoucherAmounts amounts = invoicing::voucher_amounts(
      {{"a", 1, 3333, 2100}, {"b", 1, 3334, 2100}, {"c", 1, 3334, 0}}, false);
  ASSERT_EQ(amounts.total, 10001);
  // The old value is moved in and the result assigned back, so amounts is usable again afterwards.
  // The 10 is a percentage here, while "importe" in the next test takes cents.
  amounts = invoicing::apply_discount(std::move(amounts), "porcentaje", 10);
  EXPECT_EQ(amounts.subtotal, 10001);
  EXPECT_EQ(amounts.descuento, 1000);
  EXPECT_EQ(amounts.total, 9001);
  EXPECT_EQ(amounts.descuento_tipo, "porcentaje");
  std::int64_t totals = 0, nets = 0, vats = 0;
  // The split must leave the voucher's own figures equal to the sums over its lines, and in each
  // line net plus VAT must still give the total.
  for (const VoucherLine& line : amounts.lineas) {
    totals += line.total;
    nets += line.neto;
    vats += line.iva;
    EXPECT_EQ(line.iva, line.total - line.neto);
  }
  EXPECT_EQ(totals, 9001);
  EXPECT_EQ(amounts.neto, nets);
  EXPECT_EQ(amounts.iva, vats);
  // Each line shrinks by the same factor; 3000 + 3001 + 3001 = 9002 gives one cent back.
  EXPECT_EQ(amounts.lineas[0].total, 3000);
  // 3334 × 9001 / 10001 is about 3000.6, hence 3001. The third line has the same price but takes
  // what is left: 9001 − 3000 − 3001 = 3000.
  EXPECT_EQ(amounts.lineas[1].total, 3001);
  EXPECT_EQ(amounts.lineas[2].total, 3000);
  EXPECT_EQ(amounts.lineas[2].iva, 0);
}

TEST(VoucherAmounts, NoDiscountKeepsTheAmountsAndAFullOneLeavesZero) {
  const invoicing::VoucherAmounts base = invoicing::voucher_amounts({{"a", 1, 12100, 2100}}, false);
  // An empty type means no discount, yet subtotal still has to be filled in.
  const invoicing::VoucherAmounts none = invoicing::apply_discount(base, "", 0);
  EXPECT_EQ(none.total, 12100);
  EXPECT_EQ(none.subtotal, 12100);
  EXPECT_EQ(none.descuento, 0);
  // The largest discount that fits: 12100 − 12100 leaves exactly zero.
  const invoicing::VoucherAmounts whole = invoicing::apply_discount(base, "importe", 12100);
  EXPECT_EQ(whole.total, 0);
  EXPECT_EQ(whole.descuento, 12100);
}

// check_voucher answers with the first problem it meets, or an empty text if there is none. The
// order is type, date, name, VAT condition, CUIT, then the lines, so a row that expects a later
// message has to satisfy all the earlier rules.
TEST(VoucherCheck, FirstProblemInOrder) {
  const std::vector<VoucherLine> good = {{"Yerba", 1, 1000, 2100}};
  // P refuses a line with VAT, so the P and X rows that must get past that rule use rate 0.
  const std::vector<VoucherLine> plain = {{"Yerba", 1, 1000, 0}};
  const std::vector<VoucherLine> none;
  // Differs from good only in the flag: the price is still 1000, but the answer is the price
  // message.
  std::vector<VoucherLine> fraction = good;
  fraction[0].whole_price = false;
  const struct {
    std::string_view tipo, fecha, name, cuit, condicion;
    // A reference, so the named vectors above are not copied. The rows that write their lines in
    // place are fine too: a temporary bound to a reference member in brace initialisation lives as
    // long as the array.
    const std::vector<VoucherLine>& lineas;
    std::string_view problem;
  } cases[] = {
      {"Z", "2026-03-10", "Tito", "", "", good, "Seleccione el tipo de comprobante."},
      {"A", "", "Tito", "", "", good, "Falta la fecha."},
      {"A", "2026-03-10", "  ", "", "", good, "Falta el nombre o la razón social."},
      {"A", "2026-03-10", "Tito", "", "consumidor_final", good,
       "Esa condición de IVA no corresponde a este comprobante."},
      {"B", "2026-03-10", "Tito", "", "consumidor_final", good, ""},
      {"B", "2026-03-10", "Tito", "", "monotributo", good, "Falta el CUIT."},
      {"B", "2026-03-10", "Tito", "20-12345678-0", "monotributo", good, "El CUIT no es válido."},
      {"P", "2026-03-10", "Tito", "123", "", plain, "El CUIT no es válido."},
      {"A", "2026-03-10", "Tito", "20-12345678-6", "responsable_inscripto", good, ""},
      {"A", "2026-03-10", "Tito", "20123456786", "responsable_inscripto", none,
       "Ingrese al menos un ítem."},
      {"P", "2026-03-10", "Tito", "", "", {{" ", 1, 1000, 0}}, "Falta la descripción de un ítem."},
      {"P",
       "2026-03-10",
       "Tito",
       "",
       "",
       {{"a", 0, 1000, 0}},
       "La cantidad tiene que ser mayor a cero."},
      {"P",
       "2026-03-10",
       "Tito",
       "",
       "",
       {{"a", 1, 0, 0}},
       "El precio tiene que ser mayor a cero."},
      {"A", "2026-03-10", "Tito", "20123456786", "responsable_inscripto", fraction,
       "El precio tiene que ser mayor a cero."},
      {"P", "2026-03-10", "Tito", "", "", good, "Este documento no lleva IVA."},
      {"X", "2026-03-10", "Tito", "", "", plain, ""},
      {"B",
       "2026-03-10",
       "Tito",
       "",
       "consumidor_final",
       {{"a", 1, 10, 500}},
       "Seleccione el IVA del ítem."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(invoicing::check_voucher({c.tipo, c.fecha, c.name, c.cuit, c.condicion, c.lineas}),
              c.problem)
        << c.tipo << " " << c.condicion << " " << c.cuit;
}

// Builds stored rows from a JSON array, with the keys "1", "2" and so on by position. Malformed
// JSON or an element that is not an object throws and fails the test.
std::vector<store::Row> vouchers(std::string_view json) {
  std::vector<store::Row> rows;
  int key = 0;
  // Held in a variable because as_array() refers into it; a temporary in the loop header could be
  // gone before the first pass.
  const boost::json::value parsed = boost::json::parse(json);
  for (const auto& value : parsed.as_array())
    rows.push_back(store::Row::from_object(value.as_object(), std::to_string(++key)));
  return rows;
}

TEST(VoucherNumbers, NextNumberFromTheNumberingAndTheStoredVouchers) {
  // The last number used for each type. P is left out on purpose of the table below: with no
  // stored voucher it starts at 1.
  const boost::json::object start{{"A", 9}, {"B", 39}, {"NCA", 0}, {"NCB", 0}, {"X", 0}};
  const auto none = vouchers("[]");
  // A's stored 57 goes past the 9 above and gives 58. B's "x" is no number, so B stays at 39 + 1 =
  // 40.
  const auto stored =
      vouchers(R"([{"tipo":"A","numero":57},{"tipo":"B","numero":"x"},{"tipo":"P","numero":6},)"
               R"({"tipo":"X","numero":3}])");
  const struct {
    std::string_view tipo;
    const std::vector<store::Row>& rows;
    std::int64_t next;
  } cases[] = {{"A", none, 10},  {"B", none, 40}, {"A", stored, 58}, {"B", stored, 40},
               {"P", stored, 7}, {"P", none, 1},  {"X", stored, 4},  {"NCA", stored, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(invoicing::next_number(c.tipo, c.rows, start), c.next) << c.tipo;
}

TEST(VoucherNumbers, FiscalAndShortTexts) {
  EXPECT_EQ(invoicing::fiscal_number_text(10, 3), "0003-00000010");
  // The number comes first and the point of sale second; a point of sale of 0 prints as 0001.
  EXPECT_EQ(invoicing::fiscal_number_text(10, 0), "0001-00000010");
  // Padding sets a minimum width only, so longer values print in full instead of being cut.
  EXPECT_EQ(invoicing::fiscal_number_text(123456789, 12345), "12345-123456789");
  EXPECT_EQ(invoicing::short_number_text(7), "Nro. 000007");
  EXPECT_EQ(invoicing::short_number_text(1234567), "Nro. 1234567");
}

}  // namespace
}  // namespace quelvo::test
