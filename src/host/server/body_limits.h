#pragma once
// How large a request body may be. A backup of years of data is large; a screen's form, even with
// a certificate chosen in it, is small. Anything larger is refused before it is read into memory.
#include <cstddef>
#include <string_view>

namespace quelvo::host::server {

inline constexpr std::size_t kMaxBackupBodyBytes = std::size_t{512} << 20;
inline constexpr std::size_t kMaxFormBodyBytes = std::size_t{4} << 20;

// The limit for a request to `path`.
inline std::size_t body_limit(std::string_view path) {
  return path == "/_/respaldo" ? kMaxBackupBodyBytes : kMaxFormBodyBytes;
}

}  // namespace quelvo::host::server
