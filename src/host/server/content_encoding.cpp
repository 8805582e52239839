/*
 * Decides whether a client takes gzip and supplies uncompressed bytes of embedded files for those
 * that don't. The Accept-Encoding header is split at commas, each item's weight is read from its
 * parameters, and the outcome is a plain yes or no. A gzip file is uncompressed on the first call
 * that needs it; later calls share that copy through a map guarded by a mutex.
 */
#include "host/server/content_encoding.h"

#include <zlib.h>

#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "domain/text.h"

namespace quelvo::host::server {
namespace {

// The weight of "q=0.5" and the like; 1 when the parameter is missing or unreadable.
double weight(std::string_view parameters) {
  while (!parameters.empty()) {
    const std::size_t end = parameters.find(';');
    const std::string_view parameter = domain::trim(parameters.substr(0, end));
    if (parameter.starts_with("q=") || parameter.starts_with("Q=")) {
      double q = 1;
      const std::string_view number = parameter.substr(2);
      // from_chars leaves q untouched when it can't read a number, so "q=abc" counts as 1 while
      // "q=0.5" gives 0.5.
      std::from_chars(number.data(), number.data() + number.size(), q);
      return q;
    }
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return 1;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string gunzip(std::span<const unsigned char> bytes) {
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper, not a bare zlib one.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string plain;
  char chunk[16384];
  int status = Z_OK;
  // Each turn appends what inflate wrote, at most 16384 bytes. Data cut short ends in Z_BUF_ERROR
  // once no progress is possible, so the loop stops and the check below throws.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    plain.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("gzip data of an embedded file is damaged");
  return plain;
}

}  // namespace

bool accepts_gzip(std::string_view accept_encoding) {
  // Named explicitly, gzip has its own weight; otherwise "*" speaks for it.
  std::optional<double> gzip;
  std::optional<double> any;
  while (!accept_encoding.empty()) {
    const std::size_t end = accept_encoding.find(',');
    const std::string_view item = accept_encoding.substr(0, end);
    const std::size_t parameters = item.find(';');
    const std::string coding = lower_case(domain::trim(item.substr(0, parameters)));
    const double q = parameters == std::string_view::npos ? 1 : weight(item.substr(parameters + 1));
    if (coding == "gzip" || coding == "x-gzip") gzip = q;
    if (coding == "*") any = q;
    if (end == std::string_view::npos) break;
    accept_encoding.remove_prefix(end + 1);
  }
  // "gzip;q=0, *" leaves gzip at 0 and any at 1: the explicit 0 wins and the answer is no.
  return gzip.value_or(any.value_or(0)) > 0;
}

std::string_view plain_bytes(const EmbeddedFile& file) {
  if (!file.gzip) return {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
  static std::mutex guard;
  static std::map<const EmbeddedFile*, std::string> kept;  // nodes never move
  // Held during gunzip too, so threads asking for the same file at once uncompress it a single
  // time. The returned view outlives the lock because entries are never erased or altered.
  const std::lock_guard lock(guard);
  auto found = kept.find(&file);
  if (found == kept.end()) found = kept.emplace(&file, gunzip(file.bytes)).first;
  return found->second;
}

}  // namespace quelvo::host::server
