#pragma once
// The SOAP texts sent to ARCA: the login ticket request and its envelope for WSAA, and the
// last-number and CAE requests for WSFEv1, with the VAT breakdown they carry.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "invoicing/voucher_amounts.h"

namespace quelvo::invoicing {

struct ArcaEndpoints {
  std::string_view wsaa;
  std::string_view wsfe;
};
// Production for `produccion`, homologación for anything else.
ArcaEndpoints endpoints_for(std::string_view ambiente);

inline constexpr std::string_view kWsfeNamespace = "http://ar.gov.afip.dif.FEV1/";
inline constexpr std::string_view kWsaaNamespace = "http://wsaa.view.sua.dvadac.desein.afip.gov";

// "&", "<" and ">" escaped; nothing else changes.
std::string xml_escaped(std::string_view value);
// 2026-03-05T14:02:09-03:00 for that moment in Buenos Aires.
std::string argentina_time_stamp(std::chrono::system_clock::time_point moment);

std::string login_ticket_request(std::chrono::system_clock::time_point now);
std::string login_envelope(std::string_view signature_base64);

struct Auth {
  std::string_view token, sign, cuit;
};
std::string last_number_envelope(const Auth& auth, std::int64_t punto_venta,
                                 std::int64_t cbte_tipo);
std::string voucher_query_envelope(const Auth& auth, std::int64_t punto_venta,
                                   std::int64_t cbte_tipo, std::int64_t numero);

// ARCA's codes.
std::int64_t cbte_tipo_code(std::string_view tipo);
std::int64_t alic_iva_code(std::int64_t miles);
std::int64_t condicion_iva_code(std::string_view condicion);
struct ReceiverDocument {
  std::int64_t tipo;
  std::string numero;
};
ReceiverDocument receiver_document(std::string_view cuit_digits);

struct VatBreakdownEntry {
  std::int64_t id;
  std::int64_t base;
  std::int64_t importe;
};
struct VatBreakdown {
  std::vector<VatBreakdownEntry> entries;
  std::int64_t neto = 0, iva = 0, total = 0;
};
// Grouped by rate in order of appearance; a difference of 1 or 2 cents between the total and net
// plus VAT goes into the last rate.
VatBreakdown vat_breakdown(const VoucherAmounts& amounts);

struct CaeVoucher {
  std::int64_t punto_venta = 0;
  std::int64_t cbte_tipo = 0;
  std::int64_t numero = 0;
  std::string_view fecha;  // YYYY-MM-DD
  std::string_view receptor_cuit;
  std::string_view condicion;
  const VoucherAmounts* amounts = nullptr;
  struct Associated {
    std::int64_t tipo, punto_venta, numero;
  };
  std::optional<Associated> asociado;
};
std::string cae_envelope(const Auth& auth, const CaeVoucher& voucher);

}  // namespace quelvo::invoicing
