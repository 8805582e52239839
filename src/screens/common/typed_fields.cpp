/*
 * Keeps a counter per round key and appends it to field names: "monto" in round 2 is "monto-2",
 * and after next_round it is "monto-3".
 */
#include "screens/common/typed_fields.h"

namespace quelvo::screens {
namespace {

std::int64_t round_of(const shell::WindowSession& window, std::string_view round_key) {
  const boost::json::value* found = window.values.if_contains(round_key);
  // A counter not yet stored counts as 0. It must stay a signed number, or this test would take it
  // back to 0.
  return found && found->is_int64() ? found->get_int64() : 0;
}

}  // namespace

std::string in_round(const shell::WindowSession& window, std::string_view round_key,
                     std::string_view name) {
  return std::string(name) + "-" + std::to_string(round_of(window, round_key));
}

void next_round(shell::WindowSession& window, std::string_view round_key) {
  window.values[round_key] = round_of(window, round_key) + 1;
}

}  // namespace quelvo::screens
