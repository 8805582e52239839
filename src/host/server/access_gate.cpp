#include "host/server/access_gate.h"

#include <string_view>

#include "host/server/secret.h"

namespace quelvo::host::server {
namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of cookie `name` in one Cookie header ("a=1; b=2"), or nothing.
std::string_view cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto end = header.find(';');
    const auto pair = trim(header.substr(0, end));
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return pair.substr(equals + 1);
    }
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
  }
  return {};
}

}  // namespace

AccessGate::AccessGate(std::string secret, int port)
    : secret_(std::move(secret)),
      host_("127.0.0.1:" + std::to_string(port)),
      origin_("http://" + host_),
      cookie_name_("quelvo_clave_" + std::to_string(port)) {}

Verdict AccessGate::judge(const httplib::Request& request) {
  if (request.get_header_value_count("Host") != 1 || request.get_header_value("Host") != host_) {
    return Verdict::refused;
  }
  if (!from_own_page(request)) return Verdict::refused;
  if (has_cookie(request)) return Verdict::allowed;
  return takes_address_secret(request) ? Verdict::admitted : Verdict::refused;
}

// Browsers name the sending page in Origin on every request another page makes that could change
// something (forms and scripts that POST) and say in Sec-Fetch-Site how it relates to this one
// ("none" when the person typed or opened the address). A page of elsewhere gives itself away in
// either. No Origin at all is left to the cookie: only another page's requests carry it unasked,
// and those always name their page.
bool AccessGate::from_own_page(const httplib::Request& request) const {
  const std::string site = request.get_header_value("Sec-Fetch-Site");
  if (!site.empty() && site != "same-origin" && site != "none") return false;
  const auto origins = request.get_header_value_count("Origin");
  return origins == 0 || (origins == 1 && request.get_header_value("Origin") == origin_);
}

bool AccessGate::has_cookie(const httplib::Request& request) const {
  const auto headers = request.get_header_value_count("Cookie");
  for (std::size_t i = 0; i < headers; ++i) {
    const auto value = cookie_value(request.get_header_value("Cookie", i), cookie_name_);
    if (!value.empty() && same_secret(value, secret_)) return true;
  }
  return false;
}

bool AccessGate::takes_address_secret(const httplib::Request& request) {
  if (request.method != "GET" || request.get_param_value_count("clave") != 1) return false;
  if (!same_secret(request.get_param_value("clave"), secret_)) return false;
  // Only the first request may exchange it: a copy of the address seen later (history, a shared
  // screen) opens nothing.
  return !address_secret_used_.exchange(true);
}

std::string AccessGate::address() const { return "http://" + host_ + "/?clave=" + secret_; }

std::string AccessGate::cookie() const {
  return cookie_name_ + "=" + secret_ + "; HttpOnly; SameSite=Strict; Path=/";
}

}  // namespace quelvo::host::server
