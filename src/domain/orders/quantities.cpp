/*
 * Rounds quantities to thousandths and formats them for Argentine readers, with the rounding done
 * before ICU sees the number.
 */
#include "domain/orders/quantities.h"

#include <unicode/numberformatter.h>

#include "domain/decimal.h"

namespace quelvo::domain {

// 1.23456 becomes 1234.56, then 1235, then 1.235.
double round_quantity(double quantity) { return round_half_up(quantity * 1000) / 1000; }

std::string quantity_shown(double quantity) {
  // A formatter may be used from several threads at once.
  static const icu::number::LocalizedNumberFormatter formatter =
      icu::number::NumberFormatter::withLocale(icu::Locale("es", "AR"))
          .precision(icu::number::Precision::maxFraction(3));
  // One status runs through both steps, so a failure in either gives an empty text.
  UErrorCode status = U_ZERO_ERROR;
  std::string shown;
  formatter.formatDouble(round_quantity(quantity), status).toString(status).toUTF8String(shown);
  return U_SUCCESS(status) ? shown : std::string();
}

}  // namespace quelvo::domain
