#pragma once
// The per-launch secret that every request to the program must carry.
#include <string>
#include <string_view>

namespace quelvo::host::server {

// 128 random bits from OpenSSL's generator as 32 lower-case hex digits. Throws std::runtime_error
// when the generator fails, as the program must not run with a guessable secret.
std::string new_secret();

// Compares in time that does not depend on where the texts differ, so timing tells nothing about
// the secret.
bool same_secret(std::string_view offered, std::string_view secret);

}  // namespace quelvo::host::server
