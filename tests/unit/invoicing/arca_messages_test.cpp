/*
 * Checks the text exchanged with ARCA's web services in both directions, without any network.
 * Amounts go through voucher_amounts and vat_breakdown into cae_envelope, and the login goes from
 * login_ticket_request into login_envelope. The read functions turn each kind of answer into a
 * struct whose error is empty on success. Finally reusable decides from the stored expiry and
 * environment whether a ticket can serve again. The clock is passed in, so the expected times are
 * exact.
 */
#include "invoicing/arca_messages.h"

#include <gtest/gtest.h>

#include "invoicing/arca_answers.h"
#include "invoicing/arca_ticket.h"

namespace quelvo::test {
namespace {

using invoicing::VoucherLine;

// Token and sign hold markup characters on purpose, so that an envelope that failed to escape them
// would show it.
const invoicing::Auth kAuth{"tok<en>", "si&gn", "30712345671"};

// Builds the envelope of voucher 41, type 6, at point of sale 3, and returns only its detail
// element, from the opening tag up to but not including the closing one. The tests vary the
// amounts, the receiver's number and the associated voucher. If the opening tag were absent,
// substr would throw and fail the test.
std::string cae_detail(const invoicing::VoucherAmounts& amounts, std::string_view cuit,
                       std::optional<invoicing::CaeVoucher::Associated> asociado = {}) {
  const invoicing::CaeVoucher voucher{3,        6,       41, "2026-03-10", cuit, "consumidor_final",
                                      &amounts, asociado};
  const std::string envelope = invoicing::cae_envelope(kAuth, voucher);
  const auto start = envelope.find("<ar:FECAEDetRequest>");
  return envelope.substr(start, envelope.find("</ar:FECAEDetRequest>") - start);
}

TEST(ArcaMessages, AFacturaBOf121PesosSendsItsAmountsAndOneRate) {
  // Prices are in cents and rates in hundredths of a percent. With false the price already
  // includes the VAT: 12100 at 2100 splits into 10000 net and 2100 VAT, which the message writes
  // as 100.00 and 21.00.
  const auto amounts = invoicing::voucher_amounts({{"Yerba", 1, 12100, 2100}}, false);
  // An empty receiver number is sent as document type 99 with number 0, and consumidor_final
  // becomes condition 5. The whole text is compared because the order of the elements matters as
  // well as their values.
  EXPECT_EQ(cae_detail(amounts, ""),
            "<ar:FECAEDetRequest><ar:Concepto>1</ar:Concepto><ar:DocTipo>99</ar:DocTipo>"
            "<ar:DocNro>0</ar:DocNro><ar:CbteDesde>41</ar:CbteDesde><ar:CbteHasta>41</ar:CbteHasta>"
            "<ar:CbteFch>20260310</ar:CbteFch><ar:ImpTotal>121.00</ar:ImpTotal>"
            "<ar:ImpTotConc>0.00</ar:ImpTotConc><ar:ImpNeto>100.00</ar:ImpNeto>"
            "<ar:ImpOpEx>0.00</ar:ImpOpEx><ar:ImpTrib>0.00</ar:ImpTrib><ar:ImpIVA>21.00</ar:ImpIVA>"
            "<ar:MonId>PES</ar:MonId><ar:MonCotiz>1</ar:MonCotiz>"
            "<ar:CondicionIVAReceptorId>5</ar:CondicionIVAReceptorId><ar:Iva><ar:AlicIva>"
            "<ar:Id>5</ar:Id><ar:BaseImp>100.00</ar:BaseImp><ar:Importe>21.00</ar:Importe>"
            "</ar:AlicIva></ar:Iva>");
}

TEST(ArcaMessages, TheEnvelopeCarriesTheEscapedAuthAndTheHeader) {
  const auto amounts = invoicing::voucher_amounts({{"Yerba", 1, 12100, 2100}}, false);
  const std::string envelope =
      invoicing::cae_envelope(kAuth, {3, 6, 41, "2026-03-10", "", "", &amounts, {}});
  // The start and the end are pinned separately, since the detail between them has its own test.
  // The voucher's point, type and count stand in the header, ahead of the detail.
  EXPECT_TRUE(envelope.starts_with(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
      "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:ar=\"http://ar.gov.afip.dif.FEV1/\">\n<soapenv:Header/>\n<soapenv:Body>"
      "<ar:FECAESolicitar><ar:Auth><ar:Token>tok&lt;en&gt;</ar:Token><ar:Sign>si&amp;gn</ar:Sign>"
      "<ar:Cuit>30712345671</ar:Cuit></ar:Auth><ar:FeCAEReq><ar:FeCabReq><ar:CantReg>1"
      "</ar:CantReg><ar:PtoVta>3</ar:PtoVta><ar:CbteTipo>6</ar:CbteTipo></ar:FeCabReq>"))
      << envelope;
  EXPECT_TRUE(envelope.ends_with("</ar:FECAESolicitar></soapenv:Body>\n</soapenv:Envelope>"));
}

TEST(ArcaMessages, RatesReceiversAndAssociatedVouchers) {
  // With true the prices are net. Lines a and c share 21% although b stands between them, so they
  // must merge: 10000 + 100 = 10100 net and 2100 + 21 = 2121 VAT. Line b gives 10000 and 1050 at
  // 10.5%.
  const auto two_rates = invoicing::voucher_amounts(
      {{"a", 1, 10000, 2100}, {"b", 1, 10000, 1050}, {"c", 1, 100, 2100}}, true);
  const std::string detail = cae_detail(two_rates, "20-12345678-6", {{1, 3, 57}});
  // The dashes are dropped, and the eleven digits that remain are sent as document type 80; the
  // eight digits further down go as type 96.
  EXPECT_NE(detail.find("<ar:DocTipo>80</ar:DocTipo><ar:DocNro>20123456786</ar:DocNro>"),
            std::string::npos);
  // The search text runs from the associated voucher straight into the rates, so it also fixes
  // their order and that nothing stands between them.
  EXPECT_NE(detail.find("<ar:CbtesAsoc><ar:CbteAsoc><ar:Tipo>1</ar:Tipo><ar:PtoVta>3</ar:PtoVta>"
                        "<ar:Nro>57</ar:Nro></ar:CbteAsoc></ar:CbtesAsoc><ar:Iva><ar:AlicIva>"
                        "<ar:Id>5</ar:Id><ar:BaseImp>101.00</ar:BaseImp><ar:Importe>21.21"
                        "</ar:Importe></ar:AlicIva><ar:AlicIva><ar:Id>4</ar:Id><ar:BaseImp>100.00"
                        "</ar:BaseImp><ar:Importe>10.50</ar:Importe></ar:AlicIva></ar:Iva>"),
            std::string::npos)
      << detail;
  const auto untaxed = invoicing::voucher_amounts({{"a", 1, 10000, 0}}, true);
  const std::string plain = cae_detail(untaxed, "12345678");
  EXPECT_NE(plain.find("<ar:DocTipo>96</ar:DocTipo><ar:DocNro>12345678</ar:DocNro>"),
            std::string::npos);
  EXPECT_NE(plain.find("<ar:ImpIVA>0.00</ar:ImpIVA>"), std::string::npos);
  // With no taxed line the rates block is left out altogether, while the VAT amount is still sent
  // as 0.00.
  EXPECT_EQ(plain.find("<ar:Iva>"), std::string::npos);
}

// Net 20000 plus VAT 2100 and 1050 gives 23150. A total one or two cents away from that, up or
// down, is absorbed by the last rate: with 23151 its VAT becomes 1051 and the sum 3151. A
// difference of 3 is too large to be rounding, so the VAT stays at 1050 and 3150.
TEST(ArcaMessages, SmallRoundingDifferencesGoToTheLastRate) {
  const struct {
    std::int64_t difference;
    std::int64_t last_importe, iva;
  } cases[] = {
      {1, 1051, 3151}, {2, 1052, 3152}, {-2, 1048, 3148}, {3, 1050, 3150}, {0, 1050, 3150}};
  for (const auto& c : cases) {
    invoicing::VoucherAmounts amounts =
        invoicing::voucher_amounts({{"a", 1, 10000, 2100}, {"b", 1, 10000, 1050}}, true);
    amounts.total += c.difference;
    const invoicing::VatBreakdown breakdown = invoicing::vat_breakdown(amounts);
    EXPECT_EQ(breakdown.entries.back().importe, c.last_importe) << c.difference;
    EXPECT_EQ(breakdown.iva, c.iva) << c.difference;
    // The given total is never altered, even when the difference is not absorbed.
    EXPECT_EQ(breakdown.total, amounts.total);
  }
}

TEST(ArcaMessages, TheLoginRequestAndItsEnvelope) {
  // This is 15:00:07 UTC, or 12:00:07 at the -03:00 offset used in the message. The ticket request
  // is dated two minutes earlier and expires ten minutes later, while uniqueId is the unadjusted
  // time in Unix seconds.
  const auto now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} +
                   std::chrono::hours{15} + std::chrono::seconds{7};
  EXPECT_EQ(invoicing::login_ticket_request(now),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<loginTicketRequest version=\"1.0\">\n"
            "  <header>\n    <uniqueId>1773154807</uniqueId>\n"
            "    <generationTime>2026-03-10T11:58:07-03:00</generationTime>\n"
            "    <expirationTime>2026-03-10T12:10:07-03:00</expirationTime>\n  </header>\n"
            "  <service>wsfe</service>\n</loginTicketRequest>");
  // The signature's plus, slash and equals signs pass through unchanged, as Base64 has no
  // character that XML needs escaped.
  EXPECT_EQ(invoicing::login_envelope("AB+/=="),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
            "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:wsaa=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">\n  <soapenv:Header/>\n"
            "  <soapenv:Body>\n    <wsaa:loginCms>\n      <wsaa:in0>AB+/==</wsaa:in0>\n"
            "    </wsaa:loginCms>\n  </soapenv:Body>\n</soapenv:Envelope>");
}

// The ticket arrives as escaped XML inside loginCmsReturn, so it is unescaped before its fields
// can be read. A fault's text is appended to a fixed opening sentence. A ticket that has a token
// but lacks the sign and the expiry, or that is cut off halfway, gives the general message instead
// of a partial login.
TEST(ArcaAnswers, LoginAnswers) {
  const struct {
    std::string_view answer;
    std::string_view error, token;
  } cases[] = {
      {"<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultcode>ns1:coe.alreadyAuthenticated"
       "</faultcode><faultstring>El CEE ya posee un TA valido para el acceso al WSN solicitado"
       "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
       "ARCA no aceptó el certificado. El CEE ya posee un TA valido para el acceso al WSN "
       "solicitado",
       ""},
      {"<r><loginCmsReturn>&lt;loginTicketResponse&gt;&lt;header&gt;&lt;expirationTime&gt;"
       "2026-03-10T23:00:00.000-03:00&lt;/expirationTime&gt;&lt;/header&gt;&lt;credentials&gt;"
       "&lt;token&gt;T1&lt;/token&gt;&lt;sign&gt;S1&lt;/sign&gt;&lt;/credentials&gt;"
       "&lt;/loginTicketResponse&gt;</loginCmsReturn></r>",
       "", "T1"},
      {"<r><loginCmsReturn>&lt;x&gt;&lt;token&gt;T1&lt;/token&gt;&lt;/x&gt;</loginCmsReturn></r>",
       "ARCA no devolvió la autorización para facturar.", ""},
      {"no es XML", "ARCA no devolvió la autorización para facturar.", ""},
      {"<r><loginCmsReturn>&lt;x&gt;&lt;token&gt;T1&lt;/tok",
       "ARCA no devolvió la autorización "
       "para facturar.",
       ""},
  };
  for (const auto& c : cases) {
    const invoicing::LoginAnswer read = invoicing::read_login_answer(c.answer);
    EXPECT_EQ(read.error, c.error) << c.answer;
    // The token is compared only where success is expected; for a refused login the error alone
    // counts.
    if (c.error.empty()) {
      EXPECT_EQ(read.ticket.token, c.token) << c.answer;
    }
  }
  // The expiry is kept exactly as sent, milliseconds and offset included, and reusable later reads
  // that same form.
  EXPECT_EQ(invoicing::read_login_answer(cases[1].answer).ticket.expira,
            "2026-03-10T23:00:00.000-03:00");
}

// Zero is a valid last number, so it cannot double as a sign of failure: callers have to look at
// error. A fault of 500 characters is cut to 400. An empty message and a negative number both lead
// to the general text. In the last case the element is never closed, and taking its 4 could mean
// using the beginning of a longer number such as 41.
TEST(ArcaAnswers, LastNumberAnswers) {
  const std::string long_fault(500, 'x');
  const struct {
    std::string answer;
    std::string error;
    std::int64_t numero;
  } cases[] = {
      {"<r><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo><CbteNro>41</CbteNro></r>", "", 41},
      {"<r><CbteNro>0</CbteNro></r>", "", 0},
      {"<r><faultstring>" + long_fault + "</faultstring></r>", std::string(400, 'x'), 0},
      {"<r><Errors><Err><Code>600</Code><Msg>ValidacionDeToken: No aparecio CUIT</Msg></Err>"
       "</Errors></r>",
       "ValidacionDeToken: No aparecio CUIT", 0},
      {"<r><Errors><Err><Msg></Msg></Err></Errors></r>",
       "ARCA no informó el último número de ese punto de venta.", 0},
      {"<r><CbteNro>-1</CbteNro></r>", "ARCA no informó el último número de ese punto de venta.",
       0},
      {"<r><CbteNro>4", "ARCA no informó el último número de ese punto de venta.", 0},
  };
  for (const auto& c : cases) {
    const invoicing::LastNumberAnswer read = invoicing::read_last_number_answer(c.answer);
    EXPECT_EQ(read.error, c.error) << c.answer;
    EXPECT_EQ(read.numero, c.numero) << c.answer;
  }
}

// Results A and P both yield a CAE, and the observation that comes with P is not an error. With R
// the CAE stays empty even if the answer carries one, and the observation is preferred to the
// entry under Errors. An expiry date without eight digits is left empty but does not spoil the
// CAE. A CAE cut off before its closing tag is refused, as is an empty answer.
TEST(ArcaAnswers, CaeAnswers) {
  const struct {
    std::string_view answer;
    std::string_view error, cae, vencimiento;
  } cases[] = {
      {"<r><Resultado>A</Resultado><CAE>76123456789012</CAE><CAEFchVto>20260320</CAEFchVto></r>",
       "", "76123456789012", "2026-03-20"},
      {"<r><Resultado>P</Resultado><CAE>7612</CAE><CAEFchVto>2026032</CAEFchVto><Obs><Obs><Code>"
       "10217</Code><Msg>Observada</Msg></Obs></Obs></r>",
       "", "7612", ""},
      {"<r><Resultado>R</Resultado><CAE></CAE><Obs><Obs><Code>10016</Code><Msg>El numero o fecha "
       "del comprobante no se corresponde</Msg></Obs></Obs><Errors><Err><Msg>Segundo</Msg></Err>"
       "</Errors></r>",
       "El numero o fecha del comprobante no se corresponde", "", ""},
      {"<r><Resultado>R</Resultado><CAE>123</CAE></r>", "ARCA rechazó la factura.", "", ""},
      {"<r><faultstring>Server was unable to read request</faultstring></r>",
       "Server was unable to read request", "", ""},
      {"<r><Resultado>A</Resultado><CAE>7612", "ARCA rechazó la factura.", "", ""},
      {"", "ARCA rechazó la factura.", "", ""},
  };
  for (const auto& c : cases) {
    const invoicing::CaeAnswer read = invoicing::read_cae_answer(c.answer);
    EXPECT_EQ(read.error, c.error) << c.answer;
    EXPECT_EQ(read.cae, c.cae) << c.answer;
    EXPECT_EQ(read.vencimiento, c.vencimiento) << c.answer;
  }
}

// The clock stands at 15:00 UTC, which is 12:00 at -03:00, so 12:11-03:00 and 15:11Z are the same
// moment and both are accepted. The last three cases have too little to go on whatever the time:
// another environment, no token, or an expiry that is not a date.
TEST(ArcaTicket, ReusedOnlyWithMoreThanTenMinutesLeftInTheSameEnvironment) {
  const auto now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + std::chrono::hours{15};
  const struct {
    std::string_view expira, ambiente, token;
    bool reused;
  } cases[] = {
      {"2026-03-10T12:11:00.000-03:00", "produccion", "T", true},   // 11 minutes left
      {"2026-03-10T12:09:00.000-03:00", "produccion", "T", false},  // 9 minutes left
      {"2026-03-10T15:11:00Z", "produccion", "T", true},
      {"2026-03-10T12:11:00.000-03:00", "homologacion", "T", false},
      {"2026-03-10T12:11:00.000-03:00", "produccion", "", false},
      {"mañana", "produccion", "T", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(invoicing::reusable(
                  {std::string(c.token), "S", std::string(c.expira), std::string(c.ambiente)},
                  "produccion", now),
              c.reused)
        << c.expira << " " << c.ambiente;
}

}  // namespace
}  // namespace quelvo::test
