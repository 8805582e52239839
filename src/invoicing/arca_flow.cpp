/*
 * Gets a CAE for one voucher, with a relay carrying the calls to ARCA. request_cae checks the
 * credentials and hands over to run, which settles a ticket, asks for the last number, tries to
 * recover a lost request and otherwise asks for the next number. Refusals come back as a CaeResult
 * with an error, while a failed relay call or signature travels up to request_cae as Unreachable.
 * The FlowNotes callbacks let the caller keep the ticket and the lost number between attempts.
 */
#include "invoicing/arca_flow.h"

#include <cmath>

#include "domain/cuit.h"
#include "domain/row_values.h"
#include "invoicing/arca_answers.h"
#include "invoicing/arca_messages.h"
#include "invoicing/cms_signature.h"

namespace quelvo::invoicing {
namespace {

constexpr std::string_view kNoConnection =
    "No se pudo conectar con ARCA. Revise internet e intente de nuevo.";

// A failure of the relay or of the signature ends the flow with the one connection message.
struct Unreachable {};

std::string relayed(const ArcaRelay& relay, std::string_view url, std::string_view body,
                    std::string_view action) {
  if (!relay) throw Unreachable{};
  RelayAnswer answer = relay(url, body, action);
  if (!answer.ok) throw Unreachable{};
  return std::move(answer.text);
}

// The result carries no ticket, even when one was just granted, so keep_ticket is how a new ticket
// survives a refusal.
CaeResult refusal(std::string error) {
  CaeResult result;
  result.error = std::move(error);
  return result;
}

std::string text_of(const boost::json::object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// A missing field gives 0, which lost_request_of reads as no request when the field is numero.
std::int64_t whole_of(const boost::json::object& record, std::string_view field) {
  const auto* value = record.if_contains(field);
  return value ? std::llround(domain::number_of(*value).value_or(0)) : 0;
}

// The voucher ARCA holds under the lost number, when it is this one.
std::optional<StoredVoucherAnswer> recovered(const ArcaRelay& relay, std::string_view url,
                                             const Auth& auth, const LostRequest& lost,
                                             const CaeVoucher& voucher) {
  // If this query fails, Unreachable leaves run without touching the note, so a later attempt can
  // check the same number again.
  const StoredVoucherAnswer held = read_stored_voucher_answer(relayed(
      relay, url, voucher_query_envelope(auth, lost.punto_venta, lost.cbte_tipo, lost.numero),
      std::string(kWsfeNamespace) + "FECompConsultar"));
  const VatBreakdown breakdown = vat_breakdown(*voucher.amounts);
  std::string fecha;
  for (char c : voucher.fecha)
    if (c != '-') fecha += c;
  // The rounding matters because most decimal amounts have no exact double: "1.15" times 100 falls
  // just under 115, and llround brings it back to 115 cents. A text std::stod cannot read counts
  // as a different amount.
  const auto same_amount = [](const std::string& held_total, std::int64_t cents) {
    const std::optional<double> value = [&]() -> std::optional<double> {
      try {
        return std::stod(held_total);
      } catch (...) {
        return std::nullopt;
      }
    }();
    return value && std::llround(*value * 100) == cents;
  };
  // The receiver goes through the same receiver_document as in cae_envelope, so a voucher sent
  // without a usable document still matches on "0".
  if (held.found && held.fecha == fecha && same_amount(held.total, breakdown.total) &&
      held.doc_nro == receiver_document(voucher.receptor_cuit).numero)
    return held;
  return std::nullopt;
}

CaeResult run(const CaeRequest& request, const ArcaRelay& relay,
              std::chrono::system_clock::time_point now, const FlowNotes& notes) {
  // Settled once, since the ticket and the lost request are both matched against this same text.
  const std::string ambiente =
      text_of(request.fiscal_publico, "ambiente") == "produccion" ? "produccion" : "homologacion";
  const ArcaEndpoints endpoints = endpoints_for(ambiente);
  std::string cuit = domain::digits_only(request.secret.cuit);
  if (cuit.empty()) cuit = domain::digits_only(text_of(request.fiscal_publico, "cuit"));
  const std::int64_t punto = std::llround(request.secret.punto_venta.value_or(0));
  const std::int64_t tipo = cbte_tipo_code(request.tipo);

  ArcaTicket ticket;
  if (request.ticket && reusable(*request.ticket, ambiente, now)) {
    ticket = *request.ticket;
  } else {
    const std::optional<std::string> signature =
        cms_signature(login_ticket_request(now), request.secret.certificado, request.secret.clave);
    if (!signature) throw Unreachable{};
    LoginAnswer login = read_login_answer(
        relayed(relay, endpoints.wsaa, login_envelope(*signature), "urn:LoginCms"));
    if (!login.error.empty()) return refusal(std::move(login.error));
    ticket = std::move(login.ticket);
    // The login answer does not fill in ambiente. It must be set before keep_ticket gets the
    // ticket, because the reuse check takes it into account.
    ticket.ambiente = ambiente;
    if (notes.keep_ticket) notes.keep_ticket(ticket);
  }

  // Auth holds views into ticket and cuit, so neither may change or be moved from until the last
  // envelope is built; result.ticket takes a copy.
  const Auth auth{ticket.token, ticket.sign, cuit};
  LastNumberAnswer last = read_last_number_answer(
      relayed(relay, endpoints.wsfe, last_number_envelope(auth, punto, tipo),
              std::string(kWsfeNamespace) + "FECompUltimoAutorizado"));
  if (!last.error.empty()) return refusal(std::move(last.error));

  CaeVoucher voucher{punto,
                     tipo,
                     last.numero + 1,
                     request.fecha,
                     request.receptor_cuit,
                     request.condicion,
                     &request.amounts,
                     std::nullopt};
  if (request.asociado)
    voucher.asociado =
        CaeVoucher::Associated{cbte_tipo_code(request.asociado->tipo),
                               request.asociado->punto_venta, request.asociado->numero};
  CaeResult result;
  result.ticket = ticket;
  // With 42 lost and a last number of 41, nothing was authorised and 42 is simply asked for again.
  // From 42 on, the voucher ARCA holds is compared with this one, and a mismatch falls through to
  // a new request.
  const std::optional<LostRequest>& lost = request.perdido;
  if (lost && lost->ambiente == ambiente && lost->punto_venta == punto && lost->cbte_tipo == tipo &&
      last.numero >= lost->numero) {
    if (auto held = recovered(relay, endpoints.wsfe, auth, *lost, voucher)) {
      if (notes.note_lost) notes.note_lost(std::nullopt);
      result.ok = true;
      result.numero = lost->numero;
      result.cae = held->cae;
      result.vencimiento = held->vencimiento;
      return result;
    }
  }
  std::string answer;
  // Only a failure of this call leaves a number in doubt, as the earlier ones ask for no CAE. The
  // number is noted before the exception goes on to request_cae.
  try {
    answer = relayed(relay, endpoints.wsfe, cae_envelope(auth, voucher),
                     std::string(kWsfeNamespace) + "FECAESolicitar");
  } catch (const Unreachable&) {
    if (notes.note_lost) notes.note_lost(LostRequest{ambiente, punto, tipo, voucher.numero});
    throw;
  }
  // Cleared before the answer is read, so a refusal clears the note as well.
  if (notes.note_lost) notes.note_lost(std::nullopt);
  CaeAnswer cae = read_cae_answer(answer);
  if (!cae.error.empty()) return refusal(std::move(cae.error));
  result.ok = true;
  result.numero = voucher.numero;
  result.cae = std::move(cae.cae);
  result.vencimiento = std::move(cae.vencimiento);
  return result;
}

}  // namespace

std::optional<LostRequest> lost_request_of(const boost::json::object& stored) {
  if (stored.empty() || whole_of(stored, "numero") <= 0) return std::nullopt;
  return LostRequest{text_of(stored, "ambiente"), whole_of(stored, "punto_venta"),
                     whole_of(stored, "cbte_tipo"), whole_of(stored, "numero")};
}

// Writes the field names lost_request_of reads, so a rename must be made in both. The key entry is
// not read back there.
boost::json::object lost_request_json(const LostRequest& lost) {
  return {{"key", "arca_pendiente"},
          {"ambiente", lost.ambiente},
          {"punto_venta", lost.punto_venta},
          {"cbte_tipo", lost.cbte_tipo},
          {"numero", lost.numero}};
}

CaeResult request_cae(const CaeRequest& request, const ArcaRelay& relay,
                      std::chrono::system_clock::time_point now, const FlowNotes& notes) {
  // Checked before the first relay call, even when the ticket could be reused without signing.
  if (request.secret.certificado.empty() || request.secret.clave.empty())
    return refusal("Falta el certificado o la clave en Datos para facturar.");
  try {
    return run(request, relay, now, notes);
  } catch (const Unreachable&) {
    return refusal(std::string(kNoConnection));
  }
}

}  // namespace quelvo::invoicing
