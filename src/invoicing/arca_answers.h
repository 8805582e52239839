#pragma once
// ARCA's answers read once into typed values. A fault, a refusal of the service or a missing
// value becomes the message to show (cut to 400 characters); a text that is not XML reads as an
// answer without any of the values.
#include <cstdint>
#include <string>
#include <string_view>

#include "invoicing/arca_ticket.h"

namespace quelvo::invoicing {

struct LoginAnswer {
  std::string error;  // empty when granted
  ArcaTicket ticket;  // token, sign and expira
};
LoginAnswer read_login_answer(std::string_view text);

struct LastNumberAnswer {
  std::string error;
  std::int64_t numero = 0;
};
LastNumberAnswer read_last_number_answer(std::string_view text);

struct CaeAnswer {
  std::string error;
  std::string cae;
  std::string vencimiento;  // YYYY-MM-DD, or empty
};
CaeAnswer read_cae_answer(std::string_view text);

// FECompConsultar: the voucher ARCA holds under a number, as far as recovering a lost CAE needs.
struct StoredVoucherAnswer {
  bool found = false;
  std::string cae;
  std::string vencimiento;
  std::string total;    // ImpTotal as ARCA wrote it
  std::string doc_nro;  // the receiver's number
  std::string fecha;    // YYYYMMDD
};
StoredVoucherAnswer read_stored_voucher_answer(std::string_view text);

// The first 400 characters (not bytes).
std::string cut_to_400(std::string_view text);

}  // namespace quelvo::invoicing
