/*
 * Posts a SOAP text over HTTPS to one of a fixed list of hosts and turns the outcome into a
 * CommandAnswer. Sizes and address are checked before curl is set up. During the transfer curl
 * hands headers and body to two callbacks that share one Exchange, whose flags then help choose
 * the message for a failed transfer. The body is repaired to valid UTF-8 before it is answered.
 * Network settings come from the caller, and can be read from a JSON file named in the
 * environment.
 */
#include "host/commands/arca_relay.h"

#include <curl/curl.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace quelvo::host {
namespace {

constexpr std::string_view kArcaHosts[] = {"wsaa.afip.gov.ar", "wsaahomo.afip.gov.ar",
                                           "servicios1.afip.gov.ar", "wswhomo.afip.gov.ar"};
// Production WSFEv1 still offers a Diffie-Hellman group that OpenSSL 3 refuses by default.
constexpr std::string_view kLegacyDhHost = "servicios1.afip.gov.ar";
constexpr std::size_t kBodyLimit = 500000;
constexpr std::size_t kActionLimit = 120;
constexpr std::size_t kAnswerLimit = 2000000;

const std::string kRefusedAddress = "Dirección de ARCA no válida";

struct UrlFreer {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlFreer {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListFreer {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The host of an absolute https address, in lower case; empty when the address is refused.
std::string arca_host(std::string_view url) {
  // Without flags curl wants an explicit scheme, so a bare host name is refused.
  std::unique_ptr<CURLU, UrlFreer> parsed(curl_url());
  if (!parsed ||
      curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return {};
  char* scheme = nullptr;
  char* host = nullptr;
  std::string found;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      std::string_view(scheme) == "https")
    found = lower(host);
  // curl allocated both texts, so they go back through curl_free, which accepts the null left by a
  // failed call; `found` holds its own copy.
  curl_free(scheme);
  curl_free(host);
  return found;
}

struct Exchange {
  std::string body;
  bool head_received = false;
  bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never grows past kAnswerLimit. Returning 0 for a block
  // with data makes curl_easy_perform fail with a write error, which is why the caller looks at
  // too_large before the result code.
  if (exchange->body.size() + bytes > kAnswerLimit) {
    exchange->too_large = true;
    return 0;  // stops the transfer
  }
  exchange->body.append(data, bytes);
  return bytes;
}

size_t on_header(char*, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->head_received = true;
  return size * count;
}

// C0, C1 and F5 to FF start no valid sequence and continuation bytes cannot lead, so all of these
// give 0.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool valid_sequence(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  for (std::size_t i = 1; i < bytes.size(); ++i)
    if ((at(i) & 0xC0) != 0x80) return false;
  if (bytes.size() == 3 && at(0) == 0xE0 && at(1) < 0xA0) return false;  // overlong
  if (bytes.size() == 3 && at(0) == 0xED && at(1) > 0x9F) return false;  // surrogates
  if (bytes.size() == 4 && at(0) == 0xF0 && at(1) < 0x90) return false;
  if (bytes.size() == 4 && at(0) == 0xF4 && at(1) > 0x8F) return false;
  return true;
}

// Invalid sequences become U+FFFD.
std::string as_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(bytes[i]));
    if (length > 0 && i + length <= bytes.size() && valid_sequence(bytes.substr(i, length))) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      // Only one byte is skipped, so a valid character right after a bad byte survives. ED A0 80,
      // an encoded surrogate, becomes three U+FFFD, since A0 and 80 cannot lead either.
      text += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return text;
}

}  // namespace

bool direccion_arca_valida(std::string_view url) {
  const std::string host = arca_host(url);
  return std::find(std::begin(kArcaHosts), std::end(kArcaHosts), host) != std::end(kArcaHosts);
}

CommandAnswer consultar_arca(std::string_view url, std::string_view cuerpo, std::string_view accion,
                             const ArcaNetwork& network) {
  if (cuerpo.size() > kBodyLimit || accion.size() > kActionLimit || !direccion_arca_valida(url))
    return CommandAnswer::rejected(kRefusedAddress);
  std::unique_ptr<CURL, CurlFreer> curl(curl_easy_init());
  std::unique_ptr<curl_slist, ListFreer> headers(
      curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8"));
  const std::string action_header = "SOAPAction: " + std::string(accion);
  // curl_slist_append returns the head of the list, so ownership is given up for the call and
  // taken back with the result. A failed append gives null, which the check below rejects.
  if (headers) headers.reset(curl_slist_append(headers.release(), action_header.c_str()));
  std::unique_ptr<curl_slist, ListFreer> connect_to;
  for (const std::string& entry : network.connect_to)
    connect_to.reset(curl_slist_append(connect_to.release(), entry.c_str()));
  if (!curl || !headers)
    return CommandAnswer::rejected("No se pudo preparar la conexión con ARCA.");

  const std::string address(url);
  Exchange exchange;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  // curl does not copy the body, so `cuerpo` must stay alive until the transfer ends. The explicit
  // size is needed because a view need not end in NUL.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, cuerpo.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo.size()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(network.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
  if (connect_to) curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connect_to.get());
  if (!network.ca_file.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, network.ca_file.c_str());
  // Security level 1 relaxes OpenSSL's minimum strengths for this host alone; the certificate
  // checks above still apply to it.
  if (arca_host(url) == kLegacyDhHost)
    curl_easy_setopt(handle, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=1");

  const CURLcode result = curl_easy_perform(handle);
  if (exchange.too_large)
    return CommandAnswer::rejected("La respuesta de ARCA es demasiado grande");
  if (result != CURLE_OK) {
    // A timeout before the first header also gets the connection message; once a header has
    // arrived, the other one is used.
    if (!exchange.head_received)
      return CommandAnswer::rejected("No se pudo conectar con ARCA. Revise internet.");
    return CommandAnswer::rejected("ARCA no respondió.");
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  std::string text = as_utf8(exchange.body);
  // A SOAP fault usually comes with HTTP 500 and an XML body, so an answer containing '<' is
  // passed on whatever its status. A 502 with plain text is rejected with its number, while a 200
  // is accepted even when empty.
  if ((status >= 200 && status <= 299) || text.find('<') != std::string::npos)
    return CommandAnswer::accepted(boost::json::value(text));
  return CommandAnswer::rejected("ARCA respondió con un error (" + std::to_string(status) + ").");
}

ArcaNetwork arca_network_from_environment() {
  ArcaNetwork network;
  const char* file = std::getenv("QUELVO_ARCA_PRUEBA");
  if (file == nullptr || *file == '\0') return network;
  std::ifstream in(file);
  // A file that cannot be opened reads as empty text, which is not valid JSON, so the defaults are
  // returned.
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  boost::system::error_code error;
  const boost::json::value settings = boost::json::parse(text, error);
  if (error || !settings.is_object()) return network;
  const boost::json::object& read = settings.as_object();
  // Each setting is read by itself: one that is absent or of the wrong type keeps its default, and
  // entries that are not texts are skipped.
  if (const auto* entries = read.if_contains("connect_to"); entries && entries->is_array())
    for (const auto& entry : entries->get_array())
      if (entry.is_string()) network.connect_to.emplace_back(entry.get_string());
  if (const auto* timeout = read.if_contains("timeout_ms"); timeout && timeout->is_int64())
    network.timeout = std::chrono::milliseconds(timeout->get_int64());
  if (const auto* ca = settings.as_object().if_contains("ca"); ca && ca->is_string())
    network.ca_file = std::string(ca->get_string());
  return network;
}

}  // namespace quelvo::host
