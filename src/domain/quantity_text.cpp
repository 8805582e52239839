/*
 * Formats a quantity in the es-AR style, falling back to std::to_string if ICU reports an error.
 */
#include "domain/quantity_text.h"

#include <unicode/numberformatter.h>

namespace quelvo::domain {

std::string spanish_quantity(double cantidad) {
  static const icu::number::LocalizedNumberFormatter kFormat =
      icu::number::NumberFormatter::withLocale(icu::Locale("es", "AR"))
          .precision(icu::number::Precision::maxFraction(3));
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  // Nothing is rounded beforehand, so ICU's default of half to even applies: 0.0625 shows as
  // 0,062.
  kFormat.formatDouble(cantidad, status).toString(status).toUTF8String(out);
  return U_SUCCESS(status) ? out : std::to_string(cantidad);
}

}  // namespace quelvo::domain
