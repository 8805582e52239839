/*
 * Answers, on two local TLS servers, the login service that issues access tickets (WSAA) and the
 * invoice service that authorises vouchers (WSFEv1). One server keeps the default TLS settings and
 * the other offers only DHE with a 1024-bit group; both have the same routes and share one State.
 * A login verifies a signed request and stores a Ticket, and an invoice call must present that
 * ticket before it can read or advance the numbering. Requests run on the servers' threads while
 * the owner adds rules or expires tickets, so that shared data is used under State::mutex.
 */
#include "arca_standin/arca_standin.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/core_names.h>
#include <openssl/dh.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <thread>
#include <tuple>

namespace quelvo::tools {
namespace {

// The constructor and connect_to loop over this list, so a host added here gets both its name in
// the certificate and its redirection to the strong server.
constexpr const char* kStrongHosts[] = {"wsaa.afip.gov.ar", "wsaahomo.afip.gov.ar",
                                        "wswhomo.afip.gov.ar"};
// This name also tells production from testing in wsaa_of, so changing it changes which tickets an
// invoice call accepts.
constexpr const char* kWeakHost = "servicios1.afip.gov.ar";

using Clock = std::chrono::system_clock;

// Quotes are left as they are, so the result fits in element text but not inside an attribute.
std::string xml_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string random_text(int bytes) {
  std::string raw(bytes, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes);
  // Base64 writes four characters for every three bytes begun, so 24 bytes give 32.
  // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((raw.size() + 2) / 3), '\0');
  out.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                             reinterpret_cast<const unsigned char*>(raw.data()), bytes));
  return out;
}

std::string random_digits(int count) {
  std::string out;
  unsigned char byte;
  for (int i = 0; i < count; ++i) {
    RAND_bytes(&byte, 1);
    out += static_cast<char>('0' + byte % 10);
  }
  // A leading zero is replaced so that the text keeps its full length even when it is read as a
  // number.
  if (out[0] == '0') out[0] = '7';
  return out;
}

// Shifts the moment by three hours and formats it as UTC, so the machine's own time zone plays no
// part: 15:00 UTC is written as 12:00:00.000-03:00.
std::string stamp(Clock::time_point moment) {
  const std::time_t local = Clock::to_time_t(moment) - 3 * 3600;
  struct tm parts {};
  gmtime_r(&local, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000-03:00", &parts);
  return text;
}

// The same shift decides the day: 01:30 UTC on the 10th still belongs to the 9th.
std::string day_digits(Clock::time_point moment) {
  const std::time_t local = Clock::to_time_t(moment) - 3 * 3600;
  struct tm parts {};
  gmtime_r(&local, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &parts);
  return text;
}

// The body goes in as it is, so callers must have escaped any text within it.
std::string soap(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         std::string(body) + "</soap:Body></soap:Envelope>";
}

// Only the text is escaped; the code must already be valid XML. The routes look for the opening
// tag written here to choose the HTTP status.
std::string fault(std::string_view code, std::string_view text) {
  return soap("<soap:Fault><faultcode>" + std::string(code) + "</faultcode><faultstring>" +
              xml_escaped(text) + "</faultstring></soap:Fault>");
}

// The text of the first element of that local name, whatever its prefix.
std::string local_text(const pugi::xml_document& document, std::string_view name) {
  // The search goes depth first, so of several elements with one name the first in the document
  // counts. An absent element gives an empty text, which the callers rely on.
  const pugi::xml_node found = document.find_node([&](const pugi::xml_node& node) {
    std::string_view full = node.name();
    const auto colon = full.find(':');
    return node.type() == pugi::node_element &&
           (colon == std::string_view::npos ? full : full.substr(colon + 1)) == name;
  });
  return found ? found.text().as_string() : std::string();
}

std::optional<std::string> from_base64(std::string text) {
  // Encoders may wrap their lines, so breaks and spaces are removed before the length is checked.
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == ' '; });
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(3 * text.size() / 4, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as decoded zero bytes: "QQ==" reports three bytes, and
  // taking off the two signs leaves the single "A".
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  out.resize(written - padding);
  return out;
}

// The caller owns the certificate and must free it. The BIO only reads from the string, which has
// to outlive this call and no more. Text that is not a PEM certificate gives null.
X509* certificate_of(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return certificate;
}

// The caller owns the key, as with certificate_of.
EVP_PKEY* key_of(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return key;
}

// RFC 2409's 1024-bit group: what the production WSFEv1 host still offers.
EVP_PKEY* weak_dh_group() {
  BIGNUM* prime = BN_get_rfc2409_prime_1024(nullptr);
  BIGNUM* generator = BN_new();
  BN_set_word(generator, 2);
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_FFC_P, prime);
  OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_FFC_G, generator);
  // The builder holds the two numbers by pointer until this call copies them, so they cannot be
  // freed earlier.
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
  EVP_PKEY* group = nullptr;
  EVP_PKEY_fromdata_init(context);
  // Only the group is loaded, without a key pair; OpenSSL makes a temporary key from it during the
  // handshake. The caller owns the result.
  EVP_PKEY_fromdata(context, &group, EVP_PKEY_KEY_PARAMETERS, params);
  EVP_PKEY_CTX_free(context);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  BN_free(prime);
  BN_free(generator);
  return group;
}

// The host is that of the login service, not of the invoice service; wsaa_of translates between
// them. Expired tickets stay in the list, so every use has to check expira.
struct Ticket {
  std::string cuit, token, sign, host;
  Clock::time_point expira;
};

// What a later FECompConsultar repeats. The amounts and the date are kept as the text received,
// and the voucher's number is in the map's key.
struct Authorised {
  std::string cae, vencimiento, total, doc_nro, fecha;
};

}  // namespace

struct ArcaStandIn::State {
  test::KeyAndCertificate authority;
  test::KeyAndCertificate server;
  std::unique_ptr<httplib::SSLServer> strong, weak;
  int strong_port = 0, weak_port = 0;
  std::thread strong_thread, weak_thread;

  // Guards the tickets, the login count, the rules and both maps. The keys and certificates are
  // set before the servers start and are read without it.
  mutable std::mutex mutex;
  std::vector<Ticket> tickets;
  int logins = 0;
  // Used up in order, one for each FECAESolicitar that passes the checks of number and total.
  std::deque<CaeRule> rules;
  // The key is the invoice host joined to the CUIT, then the point of sale and the voucher type,
  // so testing and production are numbered apart. An entry starts at 0, which makes 1 the first
  // number to authorise.
  std::map<std::tuple<std::string, std::int64_t, std::int64_t>, std::int64_t> last;
  std::map<std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>, Authorised> vouchers;

  // Runs inside the constructor of each SSLServer, so the server's key and certificate must be
  // ready by then. The context keeps its own references to both, which is why they are freed here
  // even on success.
  bool configure(SSL_CTX& context, bool weak_dh) {
    X509* certificate = certificate_of(server.certificate);
    EVP_PKEY* key = key_of(server.key);
    const bool ok = SSL_CTX_use_certificate(&context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(&context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (weak_dh) {
      // Higher security levels can refuse so short a group, so the level drops to 0 first. TLS 1.3
      // is shut out because it negotiates groups by itself and would pass over both this cipher
      // list and this group.
      SSL_CTX_set_security_level(&context, 0);
      SSL_CTX_set_max_proto_version(&context, TLS1_2_VERSION);
      SSL_CTX_set_cipher_list(&context, "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384");
      // The context takes ownership of the group, so it must not be freed here.
      SSL_CTX_set0_tmp_dh_pkey(&context, weak_dh_group());
    }
    return ok;
  }

  // ---- WSAA ----
  std::string login(const std::string& host, const std::string& body) {
    pugi::xml_document envelope;
    if (!envelope.load_string(body.c_str())) return fault("ns1:xml.bad", "XML mal formado");
    const auto der = from_base64(local_text(envelope, "in0"));
    if (!der) return fault("ns1:cms.bad", "No se pudo leer el CMS");
    BIO* in = BIO_new_mem_buf(der->data(), static_cast<int>(der->size()));
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    if (cms == nullptr) return fault("ns1:cms.bad", "No se pudo leer el CMS");
    X509_STORE* trusted = X509_STORE_new();
    X509* ca = certificate_of(authority.certificate);
    X509_STORE_add_cert(trusted, ca);
    BIO* content = BIO_new(BIO_s_mem());
    // Checks the signature and the signer's chain up to the one authority in the store, and writes
    // the signed content out. CMS_BINARY keeps its bytes from being converted to text line
    // endings.
    const bool verified = CMS_verify(cms, nullptr, trusted, nullptr, content, CMS_BINARY) == 1;
    std::string subject;
    if (verified) {
      // The list is ours to free but the certificates in it belong to the CMS, so only the list is
      // released. It is available only after a successful verification.
      STACK_OF(X509)* signers = CMS_get0_signers(cms);
      if (signers && sk_X509_num(signers) > 0) {
        char line[512];
        X509_NAME_oneline(X509_get_subject_name(sk_X509_value(signers, 0)), line, sizeof line);
        subject = line;
      }
      sk_X509_free(signers);
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(content, &data);
    // Copies the content, because the data pointer leads into the BIO freed on the next line.
    const std::string request(data ? data : "", data ? length : 0);
    BIO_free(content);
    X509_free(ca);
    X509_STORE_free(trusted);
    CMS_ContentInfo_free(cms);
    // Answered only after everything above is released, so success and failure share one cleanup.
    if (!verified) return fault("ns1:cms.sign.invalid", "Firma inválida o algoritmo no soportado");
    pugi::xml_document ticket_request;
    if (!ticket_request.load_string(request.c_str()) ||
        local_text(ticket_request, "service") != "wsfe")
      return fault("ns1:xml.bad", "El servicio pedido no es wsfe");
    std::smatch found;
    // The taxpayer comes from the signing certificate's subject and not from the request, so a
    // client can get a ticket only for the CUIT it was certified for.
    if (!std::regex_search(subject, found, std::regex("CUIT ?(\\d{11})")))
      return fault("ns1:cms.cert.untrusted", "El certificado no tiene CUIT");
    const std::string cuit = found[1];
    // Parsing and verifying touch nothing that changes, so the lock starts here. It covers both
    // the search and the insertion, so two logins at once cannot both get a ticket.
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    // One live ticket per CUIT and login host: a client that loses its ticket is refused for the
    // twelve hours it lasts, or until expire_tickets is called.
    for (const Ticket& ticket : tickets)
      if (ticket.cuit == cuit && ticket.host == host && ticket.expira > now)
        return fault("ns1:coe.alreadyAuthenticated",
                     "El CEE ya posee un TA valido para el acceso al WSN solicitado");
    Ticket issued{cuit, random_text(24), random_text(24), host, now + std::chrono::hours(12)};
    tickets.push_back(issued);
    ++logins;
    // The ticket is an XML document of its own, sent as escaped text within the answer, so the
    // client has to parse twice.
    const std::string inner =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><loginTicketResponse version=\"1.0\"><header>"
        "<source>CN=wsaa</source><destination>SERIALNUMBER=CUIT " +
        cuit + "</destination><uniqueId>1</uniqueId><generationTime>" + stamp(now) +
        "</generationTime><expirationTime>" + stamp(issued.expira) +
        "</expirationTime></header><credentials><token>" + issued.token + "</token><sign>" +
        issued.sign + "</sign></credentials></loginTicketResponse>";
    return soap(
        "<loginCmsResponse xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">"
        "<loginCmsReturn>" +
        xml_escaped(inner) + "</loginCmsReturn></loginCmsResponse>");
  }

  // ---- WSFEv1 ----
  static std::string error_block(std::string_view code, std::string_view message) {
    return "<Errors><Err><Code>" + std::string(code) + "</Code><Msg>" + xml_escaped(message) +
           "</Msg></Err></Errors>";
  }

  // The ticket's environment host (homologación or production WSAA) for a WSFEv1 host.
  static std::string wsaa_of(const std::string& wsfe_host) {
    return wsfe_host == kWeakHost ? "wsaa.afip.gov.ar" : "wsaahomo.afip.gov.ar";
  }

  // The caller must hold the mutex. Token, sign and CUIT must all match one unexpired ticket,
  // issued by the login host of the same environment.
  bool authorised(const pugi::xml_document& request, const std::string& host) {
    const std::string token = local_text(request, "Token"), sign = local_text(request, "Sign"),
                      cuit = local_text(request, "Cuit");
    for (const Ticket& ticket : tickets)
      if (ticket.token == token && ticket.sign == sign && ticket.cuit == cuit &&
          ticket.host == wsaa_of(host) && ticket.expira > Clock::now())
        return true;
    return false;
  }

  // Only an accepted FECAESolicitar adds a voucher. The delay is an output: it is set here but
  // waited for by the route, once the lock is gone.
  std::string invoice(const std::string& host, const std::string& action, const std::string& body,
                      std::chrono::milliseconds& delay) {
    pugi::xml_document request;
    if (!request.load_string(body.c_str()))
      return fault("soap:Client", "Server was unable to read request.");
    // Keeps what follows the last slash. With no slash, npos + 1 wraps to 0 and the whole text is
    // the operation.
    const std::string operation = action.substr(action.rfind('/') + 1);
    // Held to the end, so checking a number and advancing it are one step and two requests cannot
    // both be given the same number.
    std::lock_guard lock(mutex);
    const std::string wrap_open = "<" + operation +
                                  "Response xmlns=\"http://ar.gov.afip.dif.FEV1/\"><" + operation +
                                  "Result>";
    const std::string wrap_close = "</" + operation + "Result></" + operation + "Response>";
    if (!authorised(request, host))
      return soap(wrap_open +
                  error_block("600", "ValidacionDeToken: No validaron las credenciales") +
                  wrap_close);
    const std::string cuit = local_text(request, "Cuit");
    // The "0" in front makes an absent element read as 0 instead of throwing, and leaves a real
    // number alone: "03" is 3.
    const std::int64_t punto = std::stoll("0" + local_text(request, "PtoVta"));
    const std::int64_t tipo = std::stoll("0" + local_text(request, "CbteTipo"));
    // Creates the entry at 0 when it is new, so asking for the last number of an unused point of
    // sale answers 0. Map references stay valid while others are inserted, so it can be written
    // further down.
    std::int64_t& last_number = last[{host + cuit, punto, tipo}];
    if (operation == "FECompUltimoAutorizado")
      return soap(wrap_open + "<PtoVta>" + std::to_string(punto) + "</PtoVta><CbteTipo>" +
                  std::to_string(tipo) + "</CbteTipo><CbteNro>" + std::to_string(last_number) +
                  "</CbteNro>" + wrap_close);
    // Lets a client that never got its answer learn whether the number was authorised, and with
    // which CAE.
    if (operation == "FECompConsultar") {
      const std::int64_t numero = std::stoll("0" + local_text(request, "CbteNro"));
      const auto found = vouchers.find({host + cuit, punto, tipo, numero});
      if (found == vouchers.end())
        return soap(
            wrap_open +
            error_block("602",
                        "No existen datos en nuestros registros para los parametros ingresados.") +
            wrap_close);
      const Authorised& v = found->second;
      return soap(
          wrap_open + "<ResultGet><CbteDesde>" + std::to_string(numero) + "</CbteDesde><CbteFch>" +
          v.fecha + "</CbteFch><ImpTotal>" + v.total + "</ImpTotal><DocNro>" + v.doc_nro +
          "</DocNro><Resultado>A</Resultado><CodAutorizacion>" + v.cae +
          "</CodAutorizacion><FchVto>" + v.vencimiento + "</FchVto></ResultGet>" + wrap_close);
    }
    if (operation != "FECAESolicitar") return fault("soap:Client", "Operación desconocida");
    const std::int64_t desde = std::stoll("0" + local_text(request, "CbteDesde"));
    const std::string fecha = local_text(request, "CbteFch");
    const std::string head = "<FeCabResp><Cuit>" + cuit + "</Cuit><PtoVta>" +
                             std::to_string(punto) + "</PtoVta><CbteTipo>" + std::to_string(tipo) +
                             "</CbteTipo>";
    // A rejection leaves last_number as it was, so the same number can be asked for again.
    const auto rejected = [&](std::string_view code, std::string_view message) {
      return soap(wrap_open + head +
                  "<Resultado>R</Resultado></FeCabResp><FeDetResp><FECAEDetResponse>"
                  "<CbteDesde>" +
                  std::to_string(desde) +
                  "</CbteDesde><Resultado>R</Resultado>"
                  "<Observaciones><Obs><Code>" +
                  std::string(code) + "</Code><Msg>" + xml_escaped(message) +
                  "</Msg></Obs></Observaciones><CAE></CAE><CAEFchVto>"
                  "</CAEFchVto></FECAEDetResponse></FeDetResp>" +
                  wrap_close);
    };
    // Only the next number is accepted: after 7 it must be 8, and both 7 again and 9 are rejected.
    if (desde != last_number + 1)
      return rejected("10016",
                      "El numero o fecha del comprobante no se corresponde con el proximo "
                      "a autorizar. Consultar metodo FECompUltimoAutorizado.");
    const double total = std::stod("0" + local_text(request, "ImpTotal"));
    const double parts = std::stod("0" + local_text(request, "ImpNeto")) +
                         std::stod("0" + local_text(request, "ImpIVA"));
    // Compared as whole cents, since sums of doubles are not exact: 0.10 + 0.20 differs from 0.30
    // as doubles, but both round to 30.
    if (std::llround(total * 100) != std::llround(parts * 100))
      return rejected("10048",
                      "El campo 'Importe Total' ImpTotal, debe ser igual a la suma de "
                      "ImpTotConc + ImpNeto + ImpOpEx + ImpTrib + ImpIVA.");
    // Taken after the checks above, so a request that fails them does not use up a rule. With an
    // empty queue the default rule applies.
    CaeRule rule;
    if (!rules.empty()) {
      rule = rules.front();
      rules.pop_front();
    }
    if (rule.kind == CaeRule::Kind::rechazo) return rejected(rule.codigo, rule.mensaje);
    // The number and the voucher are stored before any delay. With sin_respuesta the client may
    // give up waiting, yet the voucher exists and FECompConsultar finds it.
    last_number = desde;
    // The CAE has 14 digits and expires 240 hours later, which is ten days.
    const Authorised issued{random_digits(14), day_digits(Clock::now() + std::chrono::hours(240)),
                            local_text(request, "ImpTotal"), local_text(request, "DocNro"), fecha};
    vouchers[{host + cuit, punto, tipo, desde}] = issued;
    if (rule.kind == CaeRule::Kind::sin_respuesta)
      delay = std::chrono::milliseconds(rule.demora_ms);
    // An observed voucher is still approved with its CAE; the observation only goes along with it.
    const std::string observation = rule.kind == CaeRule::Kind::observacion
                                        ? "<Observaciones><Obs><Code>" + rule.codigo +
                                              "</Code><Msg>" + xml_escaped(rule.mensaje) +
                                              "</Msg></Obs></Observaciones>"
                                        : std::string();
    return soap(wrap_open + head +
                "<Resultado>A</Resultado></FeCabResp><FeDetResp><FECAEDetResponse>"
                "<CbteDesde>" +
                std::to_string(desde) + "</CbteDesde><CbteHasta>" + std::to_string(desde) +
                "</CbteHasta><CbteFch>" + fecha +
                "</CbteFch><Resultado>A"
                "</Resultado>" +
                observation + "<CAE>" + issued.cae + "</CAE><CAEFchVto>" + issued.vencimiento +
                "</CAEFchVto></FECAEDetResponse></FeDetResp>" + wrap_close);
  }

  void routes(httplib::SSLServer& server) {
    server.Post("/ws/services/LoginCms",
                [this](const httplib::Request& request, httplib::Response& response) {
                  const std::string answer = login(request.get_header_value("Host"), request.body);
                  // SOAP 1.1 sends faults with status 500. Escaped text cannot contain this tag,
                  // so a message that mentions it is not taken for a fault.
                  response.status = answer.find("<soap:Fault>") != std::string::npos ? 500 : 200;
                  response.set_content(answer, "text/xml; charset=utf-8");
                });
    server.Post("/wsfev1/service.asmx",
                [this](const httplib::Request& request, httplib::Response& response) {
                  std::chrono::milliseconds delay{0};
                  std::string host = request.get_header_value("Host");
                  // Drops a port if there is one, because the host is compared with plain names
                  // and is part of the numbering key.
                  host = host.substr(0, host.find(':'));
                  const std::string answer =
                      invoice(host, request.get_header_value("SOAPAction"), request.body, delay);
                  // Waits with the mutex already released, so other requests and the owner's calls
                  // go on meanwhile.
                  if (delay.count() > 0) std::this_thread::sleep_for(delay);
                  response.status = answer.find("<soap:Fault>") != std::string::npos ? 500 : 200;
                  response.set_content(answer, "text/xml; charset=utf-8");
                });
  }
};

// The order matters: the certificate comes before the servers, whose constructors call configure;
// the routes come before listening; and the ports are bound before the threads start, so
// connect_to has them.
ArcaStandIn::ArcaStandIn(test::KeyAndCertificate authority) : state_(std::make_unique<State>()) {
  state_->authority = std::move(authority);
  state_->server.key = test::rsa_key_pem();
  std::string names = "DNS:servicios1.afip.gov.ar";
  for (const char* host : kStrongHosts) names += std::string(",DNS:") + host;
  const std::time_t now = std::time(nullptr);
  // Valid from a day ago, which tolerates small clock differences, until thirty days ahead. One
  // certificate carries the names of all four hosts, so both servers can use it.
  state_->server.certificate = test::certificate_pem(
      state_->server.key, "", now - 86400, now + 86400 * 30, &state_->authority, false, names);
  state_->strong = std::make_unique<httplib::SSLServer>(
      [this](SSL_CTX& context) { return state_->configure(context, false); });
  state_->weak = std::make_unique<httplib::SSLServer>(
      [this](SSL_CTX& context) { return state_->configure(context, true); });
  state_->routes(*state_->strong);
  state_->routes(*state_->weak);
  state_->strong_port = state_->strong->bind_to_any_port("127.0.0.1");
  state_->weak_port = state_->weak->bind_to_any_port("127.0.0.1");
  state_->strong_thread = std::thread([this] { state_->strong->listen_after_bind(); });
  state_->weak_thread = std::thread([this] { state_->weak->listen_after_bind(); });
  // Returns only when both servers are running, so a client can connect at once and the destructor
  // finds something to stop.
  while (!state_->strong->is_running() || !state_->weak->is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listening calls return, and only then can the threads be joined; joining
// first would wait for ever. The state outlives both threads because it is released after this
// body.
ArcaStandIn::~ArcaStandIn() {
  state_->strong->stop();
  state_->weak->stop();
  state_->strong_thread.join();
  state_->weak_thread.join();
}

// Entries in the form of libcurl's CURLOPT_CONNECT_TO: host and port asked for, then host and port
// to connect to. The client keeps using the real name, so the Host header and the certificate
// check work as they would with the real service.
std::vector<std::string> ArcaStandIn::connect_to() const {
  std::vector<std::string> entries;
  for (const char* host : kStrongHosts)
    entries.push_back(std::string(host) + ":443:127.0.0.1:" + std::to_string(state_->strong_port));
  entries.push_back(std::string(kWeakHost) + ":443:127.0.0.1:" + std::to_string(state_->weak_port));
  return entries;
}

const test::KeyAndCertificate& ArcaStandIn::authority() const { return state_->authority; }

void ArcaStandIn::add_rule(CaeRule rule) {
  std::lock_guard lock(state_->mutex);
  state_->rules.push_back(std::move(rule));
}

// Counts the tickets issued; refused logins do not add to it.
int ArcaStandIn::logins() const {
  std::lock_guard lock(state_->mutex);
  return state_->logins;
}

// Token and sign of every ticket issued, expired ones included.
std::vector<std::string> ArcaStandIn::ticket_secrets() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> secrets;
  for (const Ticket& ticket : state_->tickets) {
    secrets.push_back(ticket.token);
    secrets.push_back(ticket.sign);
  }
  return secrets;
}

// Tickets are dated one second back rather than erased. Invoice calls then refuse them, and a new
// login for the same CUIT is accepted.
void ArcaStandIn::expire_tickets() {
  std::lock_guard lock(state_->mutex);
  for (Ticket& ticket : state_->tickets) ticket.expira = Clock::now() - std::chrono::seconds(1);
}

// The highest over every host and CUIT with that point of sale and type, or 0 when nothing was
// authorised.
std::int64_t ArcaStandIn::last_number(std::int64_t punto_venta, std::int64_t tipo) const {
  std::lock_guard lock(state_->mutex);
  std::int64_t highest = 0;
  for (const auto& [key, value] : state_->last)
    if (std::get<1>(key) == punto_venta && std::get<2>(key) == tipo)
      highest = std::max(highest, value);
  return highest;
}

}  // namespace quelvo::tools
