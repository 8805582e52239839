/*
 * Finds embedded files by exact path in a linear search, returning a pointer into the table
 * itself, and tells hashed ones by prefix.
 */
#include "host/server/embedded_files.h"

#include <algorithm>

namespace quelvo::host::server {

const EmbeddedFile* find_embedded_file(std::string_view path) {
  const auto files = embedded_files();
  const auto found = std::ranges::find(files, path, &EmbeddedFile::path);
  return found == files.end() ? nullptr : &*found;
}

bool is_content_hashed(const EmbeddedFile& file) { return file.path.starts_with("/assets/"); }

}  // namespace quelvo::host::server
