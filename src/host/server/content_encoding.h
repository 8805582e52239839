#pragma once
// The interface's files are built into the program as gzip data and sent that way to clients that
// take it; any other client (curl, a script, an accessibility tool) gets the plain bytes.
#include <string_view>

#include "host/server/embedded_files.h"

namespace quelvo::host::server {

// Whether a request with this Accept-Encoding header takes gzip: "gzip" (or "x-gzip", or "*")
// listed without q=0. A missing header takes none.
bool accepts_gzip(std::string_view accept_encoding);

// The file's bytes as they are, uncompressed once and kept for the life of the program.
std::string_view plain_bytes(const EmbeddedFile& file);

}  // namespace quelvo::host::server
