/*
 * Checks the monthly sales figures and the VAT book that are made from stored vouchers. rows_of
 * turns JSON into store rows, which sales_summary adds up by sign and by rate and vat_book writes
 * as fixed-width records. The summary is compared with totals worked out by hand, and the book is
 * checked against itself on a generated month: its rate records must add up to its voucher
 * records. Amounts are in cents and rates in hundredths of a percent.
 */
#include "invoicing/tax_summary.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <cstdlib>
#include <map>

#include "invoicing/vat_book.h"
#include "store/row.h"

namespace quelvo::test {
namespace {

// The text has to be an array of objects that each have a string id; anything else throws and
// fails the test.
std::vector<store::Row> rows_of(std::string_view json) {
  std::vector<store::Row> rows;
  // The parsed value needs a name of its own so that the array it owns lives as long as the loop
  // over it.
  const boost::json::value parsed = boost::json::parse(json);
  for (const auto& value : parsed.as_array())
    rows.push_back(store::Row::from_object(value.as_object(), value.at("id").as_string()));
  return rows;
}

// Holds one voucher for each rule: an invoice, a credit note against it, types P and X that are
// not fiscal, and an invoice with no date. That last one also has its net as text and its VAT
// under ivas instead of lineas, so both forms have to be read.
const std::vector<store::Row>& month_rows() {
  static const std::vector<store::Row> rows = rows_of(
      R"([{"id":"f1","tipo":"A","numero":10,"punto_venta":3,"fecha":"2026-03-05","razon_social":"Tito",)"
      R"("cuit":"20123456786","neto":100000,"iva":21000,"total":121000,)"
      R"("lineas":[{"miles":2100,"neto":100000,"iva":21000,"total":121000}]},)"
      R"({"id":"n1","tipo":"NCA","numero":1,"punto_venta":3,"fecha":"2026-03-06","razon_social":"Tito",)"
      R"("cuit":"20123456786","neto":10000,"iva":2100,"total":12100,)"
      R"("lineas":[{"miles":2100,"neto":10000,"iva":2100,"total":12100}]},)"
      R"({"id":"p1","tipo":"P","numero":3,"fecha":"2026-03-06","neto":0,"iva":0,"total":99900},)"
      R"({"id":"x1","tipo":"X","numero":3,"fecha":"2026-03-06","total":5000},)"
      R"({"id":"s1","tipo":"B","numero":41,"razon_social":"Sin fecha","neto":"500","iva":105,"total":605,)"
      R"("ivas":[{"miles":2100,"monto":105}]}])");
  return rows;
}

TEST(TaxSummary, CreditNotesSubtractAndBudgetsNeverCount) {
  const invoicing::SalesSummary summary =
      invoicing::sales_summary(month_rows(), "2026-03-01", "2026-03-31");
  // The credit note is stored with positive amounts and subtracted here: 100000 - 10000 = 90000
  // net, 21000 - 2100 = 18900 VAT and 121000 - 12100 = 108900 in total. The undated invoice is in
  // no bounded period.
  EXPECT_EQ(summary.neto, 90000);
  EXPECT_EQ(summary.iva, 18900);
  EXPECT_EQ(summary.total, 108900);
  EXPECT_EQ(summary.facturas, 1u);
  EXPECT_EQ(summary.notas, 1u);
  ASSERT_EQ(summary.alicuotas.size(), 1u);
  EXPECT_EQ(summary.alicuotas[0].etiqueta, "21%");
  EXPECT_EQ(summary.alicuotas[0].neto, 90000);
  EXPECT_EQ(summary.alicuotas[0].iva, 18900);
  ASSERT_EQ(summary.filas.size(), 2u);
  EXPECT_EQ(summary.filas[1].total, -12100);
  EXPECT_EQ(summary.filas[1].titulo, "Nota de crédito A");

  // With both bounds open every fiscal voucher counts, also one without a day.
  const invoicing::SalesSummary all = invoicing::sales_summary(month_rows(), "", "");
  EXPECT_EQ(all.filas.size(), 3u);
  // Without a date it sorts before the dated vouchers.
  EXPECT_EQ(all.filas[0].razon, "Sin fecha");
  EXPECT_EQ(all.total, 108900 + 605);

  // Listing only the first keeps the totals and the count of the whole period.
  const invoicing::SalesSummary first = invoicing::sales_summary(month_rows(), "", "", 1);
  ASSERT_EQ(first.filas.size(), 1u);
  EXPECT_EQ(first.filas[0].razon, "Sin fecha");
  // count tells how many vouchers the period has, not how many are listed, so a caller can see
  // that the list was cut.
  EXPECT_EQ(first.count, 3u);
  EXPECT_EQ(first.total, all.total);
  EXPECT_EQ(first.facturas + first.notas, 3u);
}

TEST(TaxSummary, RatesThatCancelOutHaveNoEntryAndTheHighestComesFirst) {
  const auto rows = rows_of(
      R"([{"id":"a","tipo":"A","fecha":"2026-03-01","neto":2000,"iva":315,"total":2315,)"
      R"("lineas":[{"miles":1050,"neto":1000,"iva":105},{"miles":2100,"neto":1000,"iva":210}]},)"
      R"({"id":"b","tipo":"NCA","fecha":"2026-03-02","neto":1000,"iva":105,"total":1105,)"
      R"("lineas":[{"miles":1050,"neto":1000,"iva":105}]},)"
      R"({"id":"c","tipo":"B","fecha":"2026-03-02","neto":1000,"iva":270,"total":1270,)"
      R"("lineas":[{"miles":2700,"neto":1000,"iva":270}]}])");
  // At 10.5% the invoice's 1000 net and 105 VAT are taken back in full by the credit note, so that
  // rate disappears. 27% then precedes 21%, although its voucher comes later.
  const invoicing::SalesSummary summary = invoicing::sales_summary(rows, "", "");
  ASSERT_EQ(summary.alicuotas.size(), 2u);
  EXPECT_EQ(summary.alicuotas[0].miles, 2700);
  EXPECT_EQ(summary.alicuotas[1].miles, 2100);
}

// Every record of a generated month has the layout ARCA reads, a total equal to its parts and VAT
// that is its rate applied to its net.
TEST(VatBook, EveryRecordAddsUpAndHasItsWidth) {
  std::string json = "[";
  const char* kinds[] = {"A", "B", "NCA", "NCB"};
  const std::int64_t rates[] = {2100, 1050, 2700, 0};
  for (int i = 0; i < 120; ++i) {
    const std::string tipo = kinds[i % 4];
    const bool net = tipo == "A" || tipo == "NCA";
    std::string lines = "[";
    std::int64_t neto = 0, iva = 0;
    // A voucher has one to three lines, and their rates are neighbours in a cycle of four, so none
    // repeats within it. Each rate record therefore comes from a single line and carries a single
    // rounding, which the one-cent tolerance further down relies on.
    for (int k = 0; k <= i % 3; ++k) {
      const std::int64_t miles = rates[(i + k) % 4];
      const std::int64_t price = 1003 + 37 * i + 11 * k;
      // Types A and NCA add VAT to a net price: 1003 at 21% gives 210.63, rounded to 211. The
      // others take it out of a final price: 1040 at 10.5% holds 98.82, rounded to 99, which
      // leaves 941 net. Adding half the divisor before dividing rounds to the nearest cent in
      // integers.
      const std::int64_t line_iva = net ? (price * miles + 5000) / 10000
                                        : (price * miles + (10000 + miles) / 2) / (10000 + miles);
      const std::int64_t line_neto = net ? price : price - line_iva;
      neto += line_neto;
      iva += line_iva;
      lines += std::string(k ? "," : "") + R"({"miles":)" + std::to_string(miles) + R"(,"neto":)" +
               std::to_string(line_neto) + R"(,"iva":)" + std::to_string(line_iva) + "}";
    }
    // Days run from 1 to 28 and get a zero up to 9, so every date falls in the month asked for.
    // Only odd vouchers have a taxpayer number, which puts both document types, 80 and 99, into
    // the book.
    json += std::string(i ? "," : "") + R"({"id":"v)" + std::to_string(i) + R"(","tipo":")" + tipo +
            R"(","numero":)" + std::to_string(i + 1) + R"(,"punto_venta":3,"fecha":"2026-03-)" +
            (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) +
            R"(","razon_social":"Almacén Ñandú número )" + std::to_string(i) + R"(","cuit":")" +
            (i % 2 ? "20123456786" : "") + R"(","neto":)" + std::to_string(neto) + R"(,"iva":)" +
            std::to_string(iva) + R"(,"total":)" + std::to_string(neto + iva) + R"(,"lineas":)" +
            lines + "]}";
  }
  json += "]";
  const auto rows = rows_of(json);
  const invoicing::VatBook book = invoicing::vat_book(rows, "2026-03-01", "2026-03-31", 3);
  // Splits the text at the line ends, dropping them from the records. Each record has to end in
  // one, the last included.
  const auto records = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  };
  // Positions count from 1 and include both ends, as in a layout table: 29 to 43 is the 15
  // characters from index 28.
  const auto number = [](const std::string& record, std::size_t from, std::size_t to) {
    return std::stoll(record.substr(from - 1, to - from + 1));
  };
  const std::vector<std::string> vouchers = records(book.comprobantes);
  const std::vector<std::string> rates_rows = records(book.alicuotas);
  ASSERT_EQ(vouchers.size(), 120u);
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> parts;  // by type, point, number
  for (const std::string& rate : rates_rows) {
    ASSERT_EQ(rate.size(), 62u) << rate;
    const std::int64_t net = number(rate, 29, 43), vat = number(rate, 48, 62);
    const std::string code = rate.substr(43, 4);
    // Codes other than the first three are taken as 27%, the only other rate generated.
    const std::int64_t miles = code == "0003"   ? 0
                               : code == "0004" ? 1050
                               : code == "0005" ? 2100
                                                : 2700;
    EXPECT_LE(std::abs(vat * 10000 - net * miles), 10000) << rate;  // within a cent
    // The first 28 characters are type (3), point of sale (5) and number (20), which together
    // identify the voucher.
    auto& sum = parts[rate.substr(0, 28)];
    sum.first += net;
    sum.second += vat;
  }
  for (const std::string& record : vouchers) {
    // The width is in bytes and holds for accented names only because each letter takes one byte,
    // as the search for the name below confirms.
    ASSERT_EQ(record.size(), 266u) << record;
    EXPECT_EQ(record.substr(228, 3), "PES");
    EXPECT_EQ(record.substr(231, 10), "0001000000");
    // A voucher record has the eight characters of the date first, so the same key starts at index
    // 8. A voucher without rate records would get a sum of zero here and fail the next check, as
    // no generated total is zero.
    const auto& sum = parts[record.substr(8, 3) + record.substr(11, 5) + record.substr(16, 20)];
    EXPECT_EQ(number(record, 109, 123), sum.first + sum.second) << record;
    EXPECT_TRUE(record.substr(56, 2) == "80" || record.substr(56, 2) == "99");
  }
  // The name is expected in Latin-1. The literal is split because a hex escape takes in the hex
  // digits after it, and \xD1 would swallow the a of "and".
  EXPECT_NE(book.comprobantes.find("Almac\xE9"
                                   "n \xD1"
                                   "and\xFA"),
            std::string::npos);
  // A period over several months is named after the month it starts in.
  EXPECT_EQ(invoicing::book_month("2026-03-01", "2026-05-02"), "202603");
  const std::string zip = invoicing::vat_book_zip(book, "202603");
  EXPECT_TRUE(zip.starts_with("PK\x03\x04"));
  // A zip archive keeps its file names uncompressed, so the name can be searched for in the raw
  // bytes.
  EXPECT_NE(zip.find("LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS_202603.txt"), std::string::npos);
}

}  // namespace
}  // namespace quelvo::test
