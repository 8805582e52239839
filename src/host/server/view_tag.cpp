#include "host/server/view_tag.h"

#include <cstdint>
#include <cstdio>

namespace quelvo::host::server {

// FNV-1a over the bytes, with the length beside it: the same markup gives the same tag in every
// run, and a change to a view of the same length still changes the hash.
std::string view_tag(std::string_view html) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char byte : html) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  char tag[40];
  const int length = std::snprintf(tag, sizeof tag, "%016llx-%zx",
                                   static_cast<unsigned long long>(hash), html.size());
  return std::string(tag, static_cast<std::size_t>(length));
}

}  // namespace quelvo::host::server
