/*
 * Rounds a quantity once to whole thousandths and builds the text from that integer, so the
 * grouped and the plain form can't disagree on a digit.
 */
#include "invoicing/quantity_text.h"

#include <cmath>
#include <cstdint>

namespace quelvo::invoicing {
namespace {

std::string written(double cantidad, bool grouped) {
  const std::int64_t thousandths = std::llround(std::fabs(cantidad) * 1000);
  std::string whole = std::to_string(thousandths / 1000);
  if (grouped)
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ".");
  // Adding 1000 keeps leading zeros: 2.05 gives 1050, then "050", then "05".
  std::string decimals = std::to_string(1000 + thousandths % 1000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  std::string text;
  // -0.0001 rounds to zero thousandths, so it prints "0" without a sign.
  if (cantidad < 0 && thousandths > 0) text = "-";
  text += whole;
  if (!decimals.empty()) text += "," + decimals;
  return text;
}

}  // namespace

std::string quantity_display(double cantidad) { return written(cantidad, true); }
std::string quantity_typing(double cantidad) { return written(cantidad, false); }

}  // namespace quelvo::invoicing
