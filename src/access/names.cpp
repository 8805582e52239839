/*
 * Turns a typed name into its stored form, trimming first so outer spaces use none of the limit.
 */
#include "access/names.h"

#include "domain/text_cut.h"

namespace quelvo::access {

std::string stored_name(std::string_view typed) {
  return std::string(domain::trimmed_and_cut(typed, kNameLimit));
}

}  // namespace quelvo::access
