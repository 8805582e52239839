#pragma once
// Spanish alphabetical order, as people here expect lists to read: "Ñandú" after "Nube", "árbol"
// beside "arbol". It is the collation of the locale "es", not byte order.
#include <string_view>

namespace quelvo::domain {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int spanish_compare(std::string_view a, std::string_view b);

inline bool spanish_before(std::string_view a, std::string_view b) {
  return spanish_compare(a, b) < 0;
}

}  // namespace quelvo::domain
