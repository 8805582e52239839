#include "domain/json_text.h"

#include <boost/json/parse.hpp>
#include <cstdint>

namespace quelvo::domain {
namespace {

constexpr std::string_view kReplacement = "\\ufffd";

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of the escape "\uXXXX" starting at `at`, or nothing when there is none there.
std::optional<std::uint32_t> unit_escape_at(std::string_view json, std::size_t at) {
  if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') return std::nullopt;
  std::uint32_t unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = json[i];
    unit <<= 4;
    if (c >= '0' && c <= '9')
      unit |= static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      unit |= static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      unit |= static_cast<std::uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return unit;
}

// How many bytes of the escape at `at` stay as they are: a pair of surrogates or any other escape
// is kept whole; 0 means a lone surrogate to replace.
std::size_t kept_escape_length(std::string_view json, std::size_t at) {
  const std::optional<std::uint32_t> unit = unit_escape_at(json, at);
  if (!unit) return 2;  // \" \\ \n and the like, or an escape the parser refuses anyway
  if (is_high_surrogate(*unit)) {
    const std::optional<std::uint32_t> next = unit_escape_at(json, at + 6);
    return next && is_low_surrogate(*next) ? 12 : 0;
  }
  return is_low_surrogate(*unit) ? 0 : 6;
}

}  // namespace

std::optional<std::string> with_lone_surrogates_replaced(std::string_view json) {
  std::optional<std::string> mended;
  std::size_t copied = 0;  // json[0, copied) is already in `mended`
  for (std::size_t at = json.find('\\'); at != std::string_view::npos; at = json.find('\\', at)) {
    const std::size_t kept = kept_escape_length(json, at);
    if (kept > 0) {
      at += kept;
      continue;
    }
    if (!mended) mended.emplace().reserve(json.size());
    mended->append(json.substr(copied, at - copied));
    mended->append(kReplacement);
    at += 6;
    copied = at;
  }
  if (mended) mended->append(json.substr(copied));
  return mended;
}

boost::json::value parse_outside_json(std::string_view json, boost::system::error_code& error) {
  boost::json::value parsed = boost::json::parse(json, error);
  if (!error) return parsed;
  const std::optional<std::string> mended = with_lone_surrogates_replaced(json);
  if (!mended) return parsed;
  error = {};
  return boost::json::parse(*mended, error);
}

}  // namespace quelvo::domain
