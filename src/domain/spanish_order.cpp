#include "domain/spanish_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <stdexcept>

namespace quelvo::domain {
namespace {

std::unique_ptr<icu::Collator> spanish_collator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("es"), status));
  if (U_FAILURE(status) || !collator)
    throw std::runtime_error("ICU no ofrece el orden del español");
  return collator;
}

icu::StringPiece piece(std::string_view text) {
  return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

int spanish_compare(std::string_view a, std::string_view b) {
  // A collator is costly to build; one per thread, as ICU does not promise to share it.
  thread_local const std::unique_ptr<icu::Collator> collator = spanish_collator();
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compareUTF8(piece(a), piece(b), status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(result);
}

}  // namespace quelvo::domain
