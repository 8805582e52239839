#pragma once
// The interface's files, built into the program by cmake/embed_assets.cmake: the start page, the
// client script and style sheet, the two client libraries and the icons.
#include <span>
#include <string_view>

namespace quelvo::host::server {

struct EmbeddedFile {
  std::string_view path;  // absolute address, e.g. "/index.html" or "/assets/quelvo-1a2b3c4d.js"
  std::string_view content_type;  // as sent in Content-Type
  std::span<const unsigned char> bytes;
  bool gzip;  // bytes are gzip data, to be sent with Content-Encoding: gzip
};

inline constexpr std::string_view kStartPage = "/index.html";

// Every embedded file; defined by the generated source.
std::span<const EmbeddedFile> embedded_files();

// The file served at `path`, or nullptr.
const EmbeddedFile* find_embedded_file(std::string_view path);

// Files under /assets/ carry a hash of their content in their names, so they never change.
bool is_content_hashed(const EmbeddedFile& file);

}  // namespace quelvo::host::server
