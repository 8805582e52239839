// ARCA's answers: the access ticket, the last number, the CAE and a stored voucher.
#include <cstdint>

#include "fuzz_input.h"
#include "invoicing/arca_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelvo::invoicing;
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  const LoginAnswer login = read_login_answer(text);
  if (login.error.empty()) (void)moment_ms(login.ticket.expira);
  const LastNumberAnswer last = read_last_number_answer(text);
  if (last.error.empty() && last.numero < 0) __builtin_trap();
  (void)read_cae_answer(text);
  (void)read_stored_voucher_answer(text);
  (void)cut_to_400(text);
  return 0;
}
