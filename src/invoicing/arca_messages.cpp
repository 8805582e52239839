/*
 * Builds as plain text the XML that the flow sends, and holds the code tables and VAT grouping
 * behind it. The invoice calls nest element() results and wrap them in invoice_envelope. The login
 * has two layers: login_ticket_request gives the text to sign, and login_envelope carries its
 * signature. vat_breakdown and receiver_document serve both cae_envelope and the check of a
 * recovered voucher, so a change to either alters what is sent and what is compared. No state is
 * kept between calls.
 */
#include "invoicing/arca_messages.h"

#include <cstdio>
#include <ctime>

#include "domain/cuit.h"
#include "domain/money.h"

namespace quelvo::invoicing {
namespace {

// An XML declaration is valid only at the very start of a document, so nothing, not even a blank,
// may be put before it.
constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
constexpr std::string_view kSoapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// The content goes in unescaped so that elements can nest; free text has to pass through
// xml_escaped first.
std::string element(std::string_view name, std::string_view content) {
  return "<ar:" + std::string(name) + ">" + std::string(content) + "</ar:" + std::string(name) +
         ">";
}
std::string element(std::string_view name, std::int64_t value) {
  return element(name, std::to_string(value));
}

std::string auth_block(const Auth& auth) {
  return element("Auth", element("Token", xml_escaped(auth.token)) +
                             element("Sign", xml_escaped(auth.sign)) +
                             element("Cuit", xml_escaped(auth.cuit)));
}

// Binds the ar prefix that element() writes to the WSFE namespace, so the prefix must stay the
// same in both.
std::string invoice_envelope(std::string_view operation) {
  std::string text(kXmlDeclaration);
  text += "\n<soapenv:Envelope xmlns:soapenv=\"" + std::string(kSoapNamespace) + "\" xmlns:ar=\"" +
          std::string(kWsfeNamespace) + "\">\n<soapenv:Header/>\n";
  text += "<soapenv:Body>" + std::string(operation) + "</soapenv:Body>\n</soapenv:Envelope>";
  return text;
}

std::string money(std::int64_t cents) { return domain::decimal_money_text(cents); }

}  // namespace

ArcaEndpoints endpoints_for(std::string_view ambiente) {
  if (ambiente == "produccion")
    return {"https://wsaa.afip.gov.ar/ws/services/LoginCms",
            "https://servicios1.afip.gov.ar/wsfev1/service.asmx"};
  return {"https://wsaahomo.afip.gov.ar/ws/services/LoginCms",
          "https://wswhomo.afip.gov.ar/wsfev1/service.asmx"};
}

// Enough for element text, where both callers put the result; an attribute value would need its
// quotes escaped too. Pass raw text, as text already escaped would be escaped twice.
std::string xml_escaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string argentina_time_stamp(std::chrono::system_clock::time_point moment) {
  // Buenos Aires keeps UTC−3 all year.
  const std::time_t local = std::chrono::system_clock::to_time_t(moment) - 3 * 3600;
  struct tm parts {};
  // The time is already shifted by three hours, so its UTC fields read as Buenos Aires time and
  // agree with the fixed -03:00, whatever the zone of the host: 01:30 UTC gives 22:30 of the day
  // before.
  gmtime_r(&local, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S-03:00", &parts);
  return text;
}

std::string login_ticket_request(std::chrono::system_clock::time_point now) {
  using std::chrono::milliseconds;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
  std::string text(kXmlDeclaration);
  text += "\n<loginTicketRequest version=\"1.0\">\n  <header>\n";
  text += "    <uniqueId>" + std::to_string(seconds.count()) + "</uniqueId>\n";
  // The request is valid from 2 minutes before now until 10 minutes after, which leaves room for a
  // clock slightly ahead of the service's.
  text += "    <generationTime>" + argentina_time_stamp(now - milliseconds(120000)) +
          "</generationTime>\n";
  text += "    <expirationTime>" + argentina_time_stamp(now + milliseconds(600000)) +
          "</expirationTime>\n";
  text += "  </header>\n  <service>wsfe</service>\n</loginTicketRequest>";
  return text;
}

std::string login_envelope(std::string_view signature_base64) {
  std::string text(kXmlDeclaration);
  text += "\n<soapenv:Envelope xmlns:soapenv=\"" + std::string(kSoapNamespace) +
          "\" xmlns:wsaa=\"" + std::string(kWsaaNamespace) + "\">\n";
  text += "  <soapenv:Header/>\n  <soapenv:Body>\n    <wsaa:loginCms>\n";
  text += "      <wsaa:in0>" + xml_escaped(signature_base64) + "</wsaa:in0>\n";
  text += "    </wsaa:loginCms>\n  </soapenv:Body>\n</soapenv:Envelope>";
  return text;
}

std::string last_number_envelope(const Auth& auth, std::int64_t punto_venta,
                                 std::int64_t cbte_tipo) {
  return invoice_envelope(
      element("FECompUltimoAutorizado",
              auth_block(auth) + element("PtoVta", punto_venta) + element("CbteTipo", cbte_tipo)));
}

// The three values sit inside FeCompConsReq, with type and number ahead of the point of sale,
// while last_number_envelope puts its two directly under the operation.
std::string voucher_query_envelope(const Auth& auth, std::int64_t punto_venta,
                                   std::int64_t cbte_tipo, std::int64_t numero) {
  return invoice_envelope(element(
      "FECompConsultar",
      auth_block(auth) +
          element("FeCompConsReq", element("CbteTipo", cbte_tipo) + element("CbteNro", numero) +
                                       element("PtoVta", punto_venta))));
}

// An unlisted tipo gives 0. The code is also stored in LostRequest, so changing one would keep an
// earlier note from matching.
std::int64_t cbte_tipo_code(std::string_view tipo) {
  if (tipo == "A") return 1;
  if (tipo == "NCA") return 3;
  if (tipo == "B") return 6;
  if (tipo == "NCB") return 8;
  return 0;
}

std::int64_t alic_iva_code(std::int64_t miles) {
  switch (miles) {
    case 0:
      return 3;
    case 1050:
      return 4;
    case 2100:
      return 5;
    case 2700:
      return 6;
    // An unlisted rate takes the code of 2100, the rate vat_breakdown also falls back on.
    default:
      return 5;
  }
}

std::int64_t condicion_iva_code(std::string_view condicion) {
  if (condicion == "responsable_inscripto") return 1;
  if (condicion == "exento") return 4;
  if (condicion == "monotributo") return 6;
  return 5;
}

// The count of digits picks the type: 11 give 80, 7 or 8 give 96, and any other length gives 99
// with the number "0".
ReceiverDocument receiver_document(std::string_view cuit_digits) {
  const std::string digits = domain::digits_only(cuit_digits);
  if (digits.size() == 11) return {80, digits};
  if (digits.size() == 7 || digits.size() == 8) return {96, digits};
  return {99, "0"};
}

VatBreakdown vat_breakdown(const VoucherAmounts& amounts) {
  struct Group {
    std::int64_t miles, base, importe;
  };
  // Lines at 2100, 1050 and 2100 with nets of 1000, 500 and 200 become two groups: 2100 with 1200,
  // then 1050 with 500.
  std::vector<Group> groups;
  if (!amounts.lineas.empty()) {
    for (const VoucherLine& line : amounts.lineas) {
      Group* found = nullptr;
      for (Group& group : groups)
        if (group.miles == line.miles) found = &group;
      // emplace_back may move the groups, so this pointer is used at once and looked up again for
      // the next line.
      if (found == nullptr) found = &groups.emplace_back(Group{line.miles, 0, 0});
      found->base += line.neto;
      found->importe += line.iva;
    }
  } else {
    // Without lines, the voucher's own net and VAT form one group, at the first rate in ivas or
    // else 2100.
    groups.push_back(
        {amounts.ivas.empty() ? 2100 : amounts.ivas.front().miles, amounts.neto, amounts.iva});
  }
  VatBreakdown breakdown;
  for (const Group& group : groups) {
    breakdown.entries.push_back({alic_iva_code(group.miles), group.base, group.importe});
    breakdown.neto += group.base;
    breakdown.iva += group.importe;
  }
  breakdown.total = amounts.total;
  // A net of 10000, VAT of 2099 and total of 12100 leave 1, so the last entry's 2099 and the VAT
  // sum both become 2100 and the amounts add up. A difference of 3 cents or more changes nothing.
  const std::int64_t difference = breakdown.total - breakdown.neto - breakdown.iva;
  if (difference != 0 && difference >= -2 && difference <= 2 && !breakdown.entries.empty()) {
    breakdown.entries.back().importe += difference;
    breakdown.iva += difference;
  }
  return breakdown;
}

// Asks for a single voucher: CantReg is 1, and CbteDesde and CbteHasta carry the same number.
// voucher.amounts must not be null.
std::string cae_envelope(const Auth& auth, const CaeVoucher& voucher) {
  const VatBreakdown breakdown = vat_breakdown(*voucher.amounts);
  const ReceiverDocument document = receiver_document(voucher.receptor_cuit);
  std::string fecha;
  for (char c : voucher.fecha)
    if (c != '-') fecha += c;
  std::string detail = element("Concepto", 1) + element("DocTipo", document.tipo) +
                       element("DocNro", document.numero) + element("CbteDesde", voucher.numero) +
                       element("CbteHasta", voucher.numero) + element("CbteFch", fecha) +
                       element("ImpTotal", money(breakdown.total)) + element("ImpTotConc", "0.00") +
                       element("ImpNeto", money(breakdown.neto)) + element("ImpOpEx", "0.00") +
                       element("ImpTrib", "0.00") + element("ImpIVA", money(breakdown.iva)) +
                       element("MonId", "PES") + element("MonCotiz", 1) +
                       element("CondicionIVAReceptorId", condicion_iva_code(voucher.condicion));
  // An associated voucher with number 0 counts as none.
  if (voucher.asociado && voucher.asociado->numero != 0)
    detail += element("CbtesAsoc",
                      element("CbteAsoc", element("Tipo", voucher.asociado->tipo) +
                                              element("PtoVta", voucher.asociado->punto_venta) +
                                              element("Nro", voucher.asociado->numero)));
  // When the VAT comes to zero, the whole Iva block is left out. Otherwise every group is listed,
  // including one with no VAT of its own.
  if (money(breakdown.iva) != "0.00") {
    std::string rates;
    for (const VatBreakdownEntry& entry : breakdown.entries)
      rates += element("AlicIva", element("Id", entry.id) + element("BaseImp", money(entry.base)) +
                                      element("Importe", money(entry.importe)));
    detail += element("Iva", rates);
  }
  const std::string request =
      element("FeCabReq", element("CantReg", 1) + element("PtoVta", voucher.punto_venta) +
                              element("CbteTipo", voucher.cbte_tipo)) +
      element("FeDetReq", element("FECAEDetRequest", detail));
  return invoice_envelope(
      element("FECAESolicitar", auth_block(auth) + element("FeCAEReq", request)));
}

}  // namespace quelvo::invoicing
