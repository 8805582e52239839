#pragma once
// Decides whether a request may reach the program. Only this launch's browser or window may: it
// proves so with the per-launch secret, first as the one-time `clave` in the printed address, then
// as an HttpOnly, SameSite=Strict cookie. A web page from elsewhere cannot read or send either, and
// the Host check stops DNS-rebinding pages that reach 127.0.0.1 under another name. Every page
// served on 127.0.0.1 is the same site as Quelvo whatever its port, so the browser would send the
// cookie along with another local program's page: requests that say they come from another page
// are refused.
#include <httplib.h>

#include <atomic>
#include <string>

namespace quelvo::host::server {

enum class Verdict {
  allowed,   // carries the cookie
  admitted,  // first use of the address's secret: answer with the cookie and a redirect to /
  refused,   // 403, and nothing else happens
};

class AccessGate {
 public:
  AccessGate(std::string secret, int port);

  Verdict judge(const httplib::Request& request);

  // The address to open, carrying the one-time secret.
  std::string address() const;
  // The Set-Cookie value given to the admitted browser.
  std::string cookie() const;

 private:
  bool from_own_page(const httplib::Request& request) const;
  bool has_cookie(const httplib::Request& request) const;
  bool takes_address_secret(const httplib::Request& request);

  std::string secret_;
  std::string host_;
  std::string origin_;
  // Named after the port: cookies do not tell ports apart, and two running Quelvos must not
  // overwrite each other's.
  std::string cookie_name_;
  std::atomic<bool> address_secret_used_{false};
};

}  // namespace quelvo::host::server
