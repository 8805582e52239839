// JSON text from outside: the lone-surrogate mending and the parse that uses it.
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdint>
#include <string_view>

#include "domain/json_text.h"
#include "fuzz_input.h"

// Each input goes through the mending step, whose result is parsed directly, and then through the
// outside parser, with whatever parses serialized again. Parse errors are ignored: a finding is a
// crash, a sanitizer report or an uncaught exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = quelvo::fuzz::text_of(data, size);
  if (auto mended = quelvo::domain::with_lone_surrogates_replaced(text)) {
    boost::system::error_code error;
    (void)boost::json::parse(*mended, error);
  }
  boost::system::error_code error;
  const boost::json::value value = quelvo::domain::parse_outside_json(text, error);
  if (!error) (void)boost::json::serialize(value);
  return 0;
}
