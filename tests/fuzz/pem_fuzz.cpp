// ARCA's certificate and its private key as the person chooses them: PEM text.
#include <cstdint>

#include "fuzz_input.h"
#include "invoicing/certificate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelvo::invoicing;
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  if (const auto certificate = read_certificate(text)) (void)certificate_cuit(certificate->subject);
  (void)key_modulus(text);
  (void)certificate_cuit(text);
  return 0;
}
