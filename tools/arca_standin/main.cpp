// arca_standin: the ARCA stand-in as a program for the browser tests. It makes its test authority
// and a taxpayer certificate for the CUIT given, writes them with the settings the program under
// test reads (QUELVO_ARCA_PRUEBA) into the folder given, and answers rules and its log on a plain
// loopback control port, printed as the first line of its output.
#include <httplib.h>

#include <boost/json.hpp>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iostream>

#include "arca_standin/arca_standin.h"

using namespace quelvo;

namespace {

// The temporary stream closes at the end of the statement, so the text has left its buffer when
// this returns; an existing file is replaced.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// An absent or unknown "tipo" leaves the default kind, so an empty object {} queues a plain CAE
// answer.
tools::CaeRule rule_of(const boost::json::object& sent) {
  tools::CaeRule rule;
  // A missing key and a value that is not a string both read as empty text, so neither throws.
  const auto text = [&](const char* key) {
    const auto* value = sent.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : std::string();
  };
  const std::string kind = text("tipo");
  if (kind == "rechazo") rule.kind = tools::CaeRule::Kind::rechazo;
  if (kind == "observacion") rule.kind = tools::CaeRule::Kind::observacion;
  if (kind == "sin_respuesta") rule.kind = tools::CaeRule::Kind::sin_respuesta;
  rule.codigo = text("codigo");
  rule.mensaje = text("mensaje");
  // Only a JSON integer counts: 1500 is taken, while 1.5 or "1500" leaves the delay at 0.
  if (const auto* delay = sent.if_contains("demora_ms"); delay && delay->is_int64())
    rule.demora_ms = static_cast<int>(delay->get_int64());
  return rule;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "uso: arca_standin CARPETA CUIT\n";
    return 2;
  }
  const std::string folder = argv[1];
  const std::string cuit = argv[2];
  tools::ArcaStandIn standin(test::test_authority());
  const std::time_t now = std::time(nullptr);
  // The validity starts a day (86400 s) before now, so a slightly slow clock still accepts the
  // certificate, and ends 365 days after now.
  const test::KeyAndCertificate taxpayer =
      test::issued_for(standin.authority(), cuit, now - 86400, now + 86400 * 365);
  write(folder + "/ca.pem", standin.authority().certificate);
  write(folder + "/contribuyente.crt", taxpayer.certificate);
  write(folder + "/contribuyente.key", taxpayer.key);
  boost::json::array connect_to;
  for (const std::string& entry : standin.connect_to())
    connect_to.push_back(boost::json::value(entry));
  // The authority's path is built from the folder argument as given, so a relative folder stays
  // relative to the reader's working directory.
  write(folder + "/prueba.json",
        boost::json::serialize(boost::json::object{
            {"connect_to", connect_to}, {"ca", folder + "/ca.pem"}, {"timeout_ms", 5000}}));

  httplib::Server control;
  // The handlers hold references to locals of main, which stay alive because listen_after_bind
  // blocks until the server stops.
  control.Post("/reglas", [&](const httplib::Request& request, httplib::Response& response) {
    boost::system::error_code error;
    // With an error code, parse reports malformed JSON through it and does not throw, so the body
    // gets a 400 and no rule is queued.
    const boost::json::value sent = boost::json::parse(request.body, error);
    if (error || !sent.is_object()) {
      response.status = 400;
      return;
    }
    standin.add_rule(rule_of(sent.as_object()));
    response.set_content("{}", "application/json");
  });
  control.Get("/registro", [&](const httplib::Request&, httplib::Response& response) {
    boost::json::array secretos;
    for (const std::string& secret : standin.ticket_secrets()) secretos.emplace_back(secret);
    response.set_content(boost::json::serialize(boost::json::object{
                             {"logins", standin.logins()}, {"secretos", std::move(secretos)}}),
                         "application/json");
  });
  control.Post("/vencer", [&](const httplib::Request&, httplib::Response& response) {
    standin.expire_tickets();
    response.set_content("{}", "application/json");
  });
  // Binding comes before printing because the system picks the port. The files are written by
  // then, so a caller that has read the port can open them; std::endl flushes the line even into a
  // pipe.
  const int port = control.bind_to_any_port("127.0.0.1");
  std::cout << port << std::endl;
  control.listen_after_bind();
  return 0;
}
