#pragma once
// Access codes are never kept: only the SHA-256 of a fixed prefix and the code, the same digest the
// phones compute, so a code set on one device opens the others. Digests are never logged or shown.
#include <string>
#include <string_view>

namespace quelvo::access {

// SHA-256 over "tarmel:" followed by the code as typed, in 64 lower-case hexadecimal characters.
std::string access_digest(std::string_view code);

// Exactly 64 lower-case hexadecimal characters, the only shape a stored digest may have.
bool is_digest(std::string_view text);

}  // namespace quelvo::access
