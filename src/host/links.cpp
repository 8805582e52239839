/*
 * Classifies addresses as plain text, by scheme and by origin, without a full URL parse.
 */
#include "host/links.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quelvo::host {
namespace {

std::string lower_scheme(std::string_view address) {
  const auto colon = address.find(':');
  // Without a colon the scheme is empty, which matches nothing in kSchemes.
  if (colon == std::string_view::npos) return {};
  std::string scheme(address.substr(0, colon));
  std::ranges::transform(scheme, scheme.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

std::string origin_of(std::string_view address) {
  const auto authority = address.find("//");
  if (authority == std::string_view::npos) return std::string(address);
  // The search starts past the two slashes, which would otherwise end the origin at "http:"; when
  // nothing is found, npos keeps the whole address.
  const auto path = address.find_first_of("/?#", authority + 2);
  return std::string(address.substr(0, path));
}

bool opens_in_browser(std::string_view address) {
  static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "mailto", "tel"};
  return std::ranges::find(kSchemes, lower_scheme(address)) != kSchemes.end();
}

bool leaves_program(std::string_view address, std::string_view origin) {
  // An address without "//", such as "mailto:a@b", is its own origin, so it differs from the
  // program's.
  return opens_in_browser(address) && origin_of(address) != origin;
}

}  // namespace quelvo::host
