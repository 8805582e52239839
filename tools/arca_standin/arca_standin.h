#pragma once
// A stand-in for ARCA's WSAA and WSFEv1 on loopback, over HTTPS with a test authority. WSAA
// verifies the CMS signature of each login against the certificate inside it and the authority,
// and refuses a second login while a ticket lives; WSFEv1 checks token and sign, keeps the last
// number per point of sale and type, and answers each CAE request by the rules the test sets.
// The production WSFEv1 host offers only a 1024-bit Diffie-Hellman group, as the real one does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arca_standin/test_certificates.h"

namespace quelvo::tools {

struct CaeRule {
  enum class Kind { cae, observacion, rechazo, sin_respuesta };
  Kind kind = Kind::cae;
  std::string codigo;  // for rechazo and observacion
  std::string mensaje;
  int demora_ms = 0;  // sin_respuesta: authorises, then waits this long before answering
};

class ArcaStandIn {
 public:
  // Listens on two loopback ports at once: one for the three hosts that speak modern TLS and one
  // for the production WSFEv1 host.
  explicit ArcaStandIn(test::KeyAndCertificate authority);
  ~ArcaStandIn();
  ArcaStandIn(const ArcaStandIn&) = delete;
  ArcaStandIn& operator=(const ArcaStandIn&) = delete;

  // curl's connect-to entries that send ARCA's four hosts here.
  std::vector<std::string> connect_to() const;
  const test::KeyAndCertificate& authority() const;

  // The next CAE requests are answered by these rules in order; then with a CAE.
  void add_rule(CaeRule rule);
  int logins() const;
  // The token and the sign of every ticket handed out, for tests that look for them where they
  // must never be.
  std::vector<std::string> ticket_secrets() const;
  // Every ticket handed out expires now.
  void expire_tickets();
  std::int64_t last_number(std::int64_t punto_venta, std::int64_t tipo) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quelvo::tools
