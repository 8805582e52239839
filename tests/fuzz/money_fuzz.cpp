// Amounts, percentages and quantities as people type them, and amounts as the server or a file
// writes them (text or JSON number).
#include <boost/json/parse.hpp>
#include <cstdint>

#include "domain/money.h"
#include "domain/readers.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelvo::domain;
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  // Whatever reads as an amount shows as one, and what is shown in a field reads back the same.
  if (const auto typed = read_money_text(text)) {
    (void)format_money(*typed);
    if (read_money_text(format_money_plain(*typed)) != typed) __builtin_trap();
  }
  if (const auto stored = cents_reading(text)) (void)decimal_money_text(*stored);
  boost::system::error_code error;
  const boost::json::value value = boost::json::parse(text, error);
  if (!error) (void)cents_reading(value);
  (void)read_percentage(text);
  (void)read_quantity(text);
  return 0;
}
