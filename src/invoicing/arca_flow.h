#pragma once
// The CAE request flow: a login to WSAA when no usable ticket is at hand, the last number
// authorised for the point of sale and type, and the CAE for the next one.
#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "invoicing/arca_relay.h"
#include "invoicing/arca_ticket.h"
#include "invoicing/fiscal_data.h"
#include "invoicing/voucher_amounts.h"

namespace quelvo::invoicing {

// The voucher a credit note discounts, as ARCA knows it.
struct AssociatedVoucher {
  std::string_view tipo;
  std::int64_t punto_venta = 0;
  std::int64_t numero = 0;
};

// A CAE request whose answer was lost: ARCA may have authorised that number all the same.
struct LostRequest {
  std::string ambiente;
  std::int64_t punto_venta = 0;
  std::int64_t cbte_tipo = 0;
  std::int64_t numero = 0;
};
std::optional<LostRequest> lost_request_of(const boost::json::object& stored);
boost::json::object lost_request_json(const LostRequest& lost);

struct CaeRequest {
  const boost::json::object& fiscal_publico;
  const FiscalSecret& secret;
  std::string_view tipo;
  const VoucherAmounts& amounts;
  std::string_view fecha;
  std::string_view receptor_cuit;  // digits
  std::string_view condicion;
  std::optional<AssociatedVoucher> asociado;
  std::optional<ArcaTicket> ticket;
  std::optional<LostRequest> perdido;  // noted by an earlier attempt
};

struct FlowNotes {
  // Called as soon as WSAA grants a new ticket, before the voucher is asked for: WSAA refuses a
  // second login while that ticket lives, so it must outlive a refused invoice.
  std::function<void(const ArcaTicket&)> keep_ticket;
  // Called with the request whose answer was lost, and with nothing once the flow concludes.
  std::function<void(const std::optional<LostRequest>&)> note_lost;
};

struct CaeResult {
  bool ok = false;
  std::string error;
  std::int64_t numero = 0;
  std::string cae;
  std::string vencimiento;  // YYYY-MM-DD or empty
  ArcaTicket ticket;
};

// After a lost answer the next attempt for the same point of sale and type does not guess: when
// ARCA's last number reached the lost one and ARCA holds it with this voucher's date, receiver
// and total, its CAE is taken instead of asking for a new number.
CaeResult request_cae(const CaeRequest& request, const ArcaRelay& relay,
                      std::chrono::system_clock::time_point now, const FlowNotes& notes);

}  // namespace quelvo::invoicing
