// Invoicing's figures, each next to a floor measured in the same run:
//  - the PDF of a 25-line voucher, against serialising the same voucher to JSON;
//  - the client side of one CAE flow against the ARCA stand-in (login, last number and CAE over
//    loopback HTTPS), against the three HTTPS round trips alone with the same bodies;
//  - the tax summary of a year of 20 000 vouchers, against one plain pass over them.
// Prints one line per figure: name, floor seconds, figure seconds (medians).
#include <boost/json/serialize.hpp>
#include <cstdio>
#include <fstream>

#include "arca_standin/arca_standin.h"
#include "host/commands/dispatcher.h"
#include "invoicing/arca_flow.h"
#include "invoicing/fiscal_data.h"
#include "invoicing/pdf/voucher_pdf.h"
#include "invoicing/tax_summary.h"
#include "median_time.h"
#include "store/row.h"

namespace {

using namespace quelvo;
using bench::median_seconds;

// Amounts are fixed, not computed. A line is 2 x 123450 = 246900 net; odd lines add 21% (51849),
// even ones 10.5% (25924.5, written as 25925). The voucher's tax per line, 38887, is the mean of
// those two, and 285787 is net plus that mean. The number decides the rest: multiples of 3 are
// "NCA", and the month is number % 12 + 1, with a zero put in front up to September, so number 8
// gives 2025-09-15 and number 9 gives 2025-10-15.
boost::json::object voucher_of(int lines, int number) {
  boost::json::array lineas;
  for (int i = 0; i < lines; ++i)
    lineas.push_back({{"detalle", "Queso cremoso de campo " + std::to_string(i)},
                      {"cantidad", 2},
                      {"precioCentavos", 123450},
                      {"miles", i % 2 ? 2100 : 1050},
                      {"neto", 246900},
                      {"iva", i % 2 ? 51849 : 25925},
                      {"total", i % 2 ? 298749 : 272825}});
  return {{"id", "v" + std::to_string(number)},
          {"tipo", number % 3 ? "A" : "NCA"},
          {"numero", number},
          {"punto_venta", 3},
          {"fecha", "2025-" + std::string(number % 12 < 9 ? "0" : "") +
                        std::to_string(number % 12 + 1) + "-15"},
          {"razon_social", "Almacén Don Tito"},
          {"cuit", "20123456786"},
          {"cae", "76123456789012"},
          {"cae_vencimiento", "2025-03-20"},
          {"lineas", lineas},
          {"neto", 246900 * lines},
          {"iva", 38887 * lines},
          {"total", 285787 * lines},
          {"ivas", boost::json::array{{{"miles", 2100}, {"etiqueta", "21%"}, {"monto", 51849}}}}};
}

// Both passes work on the same voucher, built before the clock starts. Each sample covers twenty
// rounds and is divided by 20, so the printed seconds are for one voucher.
void pdf_figures() {
  const boost::json::object voucher = voucher_of(25, 1);
  // Writes to a volatile must be carried out, which keeps the compiler from dropping work whose
  // result nobody reads.
  volatile std::size_t sink = 0;
  const double floor = median_seconds([&] {
                         for (int i = 0; i < 20; ++i) sink = boost::json::serialize(voucher).size();
                       }) /
                       20;
  const double figure = median_seconds([&] {
                          for (int i = 0; i < 20; ++i)
                            sink = invoicing::voucher_pdf(voucher, {}, std::nullopt).size();
                        }) /
                        20;
  std::printf("pdf %.9f %.9f\n", floor, figure);
}

// The rows are built outside the timed parts, with one to four lines each, so neither figure
// includes making them.
void summary_figures() {
  std::vector<store::Row> rows;
  for (int i = 0; i < 20000; ++i)
    rows.push_back(store::Row::from_object(voucher_of(1 + i % 4, i), "v" + std::to_string(i)));
  // Made once, before the timing, so that the floor pass pays only for reading the field.
  static const store::FieldKey kFecha("fecha");
  volatile std::size_t sink = 0;
  const double floor = median_seconds([&] {
    std::size_t seen = 0;
    for (const store::Row& row : rows) seen += row[kFecha].str().size();
    sink = seen;
  });
  // The range takes in the whole of 2025, where voucher_of puts its dates, so no voucher falls
  // outside it.
  const double figure = median_seconds(
      [&] { sink = invoicing::sales_summary(rows, "2025-01-01", "2025-12-31", 50).filas.size(); });
  std::printf("impuestos %.9f %.9f\n", floor, figure);
}

void cae_figures() {
  tools::ArcaStandIn standin(test::test_authority());
  const std::string ca = "/tmp/quelvo-bench-ca.pem";
  // The temporary stream is destroyed at the end of this statement, so the certificate is flushed
  // and the file closed before its path is handed on.
  std::ofstream(ca) << standin.authority().certificate;
  host::CommandContext context;
  context.arca_network = {standin.connect_to(), ca, std::chrono::seconds(10)};
  const invoicing::ArcaRelay relay = host::arca_relay_through(context);
  const std::time_t now = std::time(nullptr);
  // Valid from a day ago until thirty days ahead, so the run stays well inside both ends. The CUIT
  // is the same one given in the secret and the summary below.
  const test::KeyAndCertificate taxpayer =
      test::issued_for(standin.authority(), "20123456786", now - 86400, now + 86400 * 30);
  invoicing::FiscalSecret secret;
  secret.cuit = "20123456786";
  secret.punto_venta = 3;
  secret.certificado = taxpayer.certificate;
  secret.clave = taxpayer.key;
  secret.ambiente = "produccion";
  const boost::json::object summary{{"ambiente", "produccion"}, {"cuit", "20123456786"}};
  const invoicing::VoucherAmounts amounts =
      invoicing::voucher_amounts({{"Yerba", 1, 12100, 2100}}, false);
  // Each flow logs in afresh; the stand-in forgets the previous ticket first.
  const double figure = median_seconds([&] {
    standin.expire_tickets();
    const invoicing::CaeResult result =
        invoicing::request_cae({summary, secret, "B", amounts, "2025-03-10", "", "consumidor_final",
                                std::nullopt, std::nullopt, std::nullopt},
                               relay, std::chrono::system_clock::now(), {});
    // A failed flow is reported but its time still counts, so the cae line means something only
    // when no "flujo" message was printed.
    if (!result.ok) std::fprintf(stderr, "flujo: %s\n", result.error.c_str());
  });
  // One call to the login address and two to the invoicing one, as a flow makes for the last
  // number and the CAE. The answers are ignored, since only the round trips matter here.
  const double floor = median_seconds([&] {
    for (const char* url : {"https://wsaa.afip.gov.ar/ws/services/LoginCms",
                            "https://servicios1.afip.gov.ar/wsfev1/service.asmx",
                            "https://servicios1.afip.gov.ar/wsfev1/service.asmx"})
      relay(url, "<a/>", "x");
  });
  // The floor goes first, as in the other lines, although it was measured last.
  std::printf("cae %.9f %.9f\n", floor, figure);
}

}  // namespace

int main() {
  pdf_figures();
  summary_figures();
  cae_figures();
  return 0;
}
