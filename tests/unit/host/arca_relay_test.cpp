#include "host/commands/arca_relay.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <fstream>
#include <thread>

#include "arca_standin/arca_standin.h"
#include "arca_standin/test_certificates.h"
#include "host/commands/dispatcher.h"
#include "support/temp_folder.h"

namespace quelvo::test {
namespace {

constexpr std::string_view kHomo = "https://wswhomo.afip.gov.ar/wsfev1/service.asmx";

// An HTTPS server answering under ARCA's homologación name, with a certificate of a test
// authority the relay is told to trust.
class RelayTest : public ::testing::Test {
 protected:
  // The order matters: the server's constructor runs the TLS callback, so key and certificate must
  // exist before it, and the connect_to entries need the port that binding returns.
  void SetUp() override {
    authority = test_authority();
    server_files.key = rsa_key_pem();
    const std::time_t now = std::time(nullptr);
    // The alternative names must include each host mapped below, because curl checks the
    // certificate against the name in the URL, not against 127.0.0.1.
    server_files.certificate =
        certificate_pem(server_files.key, "", now - 3600, now + 86400, &authority, false,
                        "DNS:wswhomo.afip.gov.ar,DNS:wsaa.afip.gov.ar");
    server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& context) {
      BIO* bio = BIO_new_mem_buf(server_files.certificate.data(), -1);
      X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
      bio = BIO_new_mem_buf(server_files.key.data(), -1);
      EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
      // The context takes its own references to both objects, so the local ones are freed right
      // after.
      SSL_CTX_use_certificate(&context, certificate);
      SSL_CTX_use_PrivateKey(&context, key);
      X509_free(certificate);
      EVP_PKEY_free(key);
      return true;
    });
    server->Post("/eco", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("SOAPAction") + "|" +
                               request.get_header_value("Content-Type") + "|" +
                               std::to_string(request.body.size()),
                           "text/plain");
    });
    // The request body is a decimal count: "2000001" makes the server answer with that many
    // letters, so a test picks the response size.
    server->Post("/tamano", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(std::string(std::stoul(request.body), 'a'), "text/plain");
    });
    server->Post("/502", [](const httplib::Request&, httplib::Response& response) {
      response.status = 502;
      response.set_content("Bad Gateway", "text/plain");
    });
    // SOAP faults travel with status 500, so this body must come back unchanged, while the 502
    // above becomes a message with the status.
    server->Post("/falla", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("<soap:Fault><faultstring>x</faultstring></soap:Fault>", "text/xml");
    });
    server->Post("/lento", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("tarde", "text/plain");
    });
    // Binding is separate from listening because the port is needed here, while listen_after_bind
    // blocks its thread until stop is called.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ofstream(folder.path() / "ca.pem") << authority.certificate;
    network.ca_file = (folder.path() / "ca.pem").string();
    for (const char* host : {"wswhomo.afip.gov.ar", "wsaa.afip.gov.ar"})
      network.connect_to.push_back(std::string(host) + ":443:127.0.0.1:" + std::to_string(port));
  }
  void TearDown() override {
    // stop makes listen_after_bind return, so join can finish; destroying a std::thread that is
    // still joinable would end the whole program.
    server->stop();
    thread.join();
  }

  host::CommandAnswer post(std::string url, std::string body, std::string action = "a") {
    return host::consultar_arca(url, body, action, network);
  }
  // "aceptada" stands for a request that was not rejected, so an unexpected success shows up as a
  // text mismatch.
  std::string failure(std::string url, std::string body = "x", std::string action = "a") {
    const host::CommandAnswer answer = post(url, body, action);
    return answer.is_rejection() ? answer.rejection() : "aceptada";
  }

  TempFolder folder;
  KeyAndCertificate authority, server_files;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;
  host::ArcaNetwork network;
};

// Letter case, port, path and query are free, but the allowed name must be the whole host: as the
// start of a longer name or inside a query it does not count.
TEST_F(RelayTest, OnlyTheFourHostsOverHttps) {
  const struct {
    std::string_view url;
    bool valid;
  } cases[] = {
      {"https://wsaa.afip.gov.ar/ws/services/LoginCms", true},
      {"https://wsaahomo.afip.gov.ar/ws/services/LoginCms", true},
      {"https://servicios1.afip.gov.ar/wsfev1/service.asmx", true},
      {"https://wswhomo.afip.gov.ar/wsfev1/service.asmx", true},
      {"https://WSWHOMO.AFIP.GOV.AR/otro?x=1", true},
      {"https://wswhomo.afip.gov.ar:8443/", true},
      {"http://wswhomo.afip.gov.ar/wsfev1/service.asmx", false},
      {"https://wswhomo.afip.gov.ar.example.com/", false},
      {"https://example.com/wsfev1/service.asmx", false},
      {"https://user@evil.com/?h=wswhomo.afip.gov.ar", false},
      {"wswhomo.afip.gov.ar/wsfev1", false},
      {"no es una dirección", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::direccion_arca_valida(c.url), c.valid) << c.url;
}

TEST_F(RelayTest, TheRequestGoesAsGivenAndTheLimitsHold) {
  // The upper-case host must still match its connect_to entry, and the trailing 4 is the size of
  // "<a/>".
  const host::CommandAnswer echoed = post("https://WSWHOMO.afip.gov.ar/eco", "<a/>", "urn:X");
  ASSERT_FALSE(echoed.is_rejection()) << echoed.rejection();
  EXPECT_EQ(echoed.answer(), "urn:X|text/xml; charset=utf-8|4");
  // Each limit is tried at its last accepted value and one above: 500000 bytes of body, 120 of
  // action and 2000000 of response. The two request limits share the text of a bad address; the
  // response limit has its own.
  const struct {
    std::string url, body, action, answer;
  } cases[] = {
      {"https://wswhomo.afip.gov.ar/eco", std::string(500000, 'x'), "a",
       "a|text/xml; charset=utf-8|500000"},
      {"https://wswhomo.afip.gov.ar/eco", std::string(500001, 'x'), "a",
       "Dirección de ARCA no válida"},
      {"https://wswhomo.afip.gov.ar/eco", "x", std::string(120, 'a'),
       std::string(120, 'a') + "|text/xml; charset=utf-8|1"},
      {"https://wswhomo.afip.gov.ar/eco", "x", std::string(121, 'a'),
       "Dirección de ARCA no válida"},
      {"http://wswhomo.afip.gov.ar/eco", "x", "a", "Dirección de ARCA no válida"},
      {"https://wswhomo.afip.gov.ar/tamano", "2000000", "a", std::string(2000000, 'a')},
      {"https://wswhomo.afip.gov.ar/tamano", "2000001", "a",
       "La respuesta de ARCA es demasiado grande"},
      {"https://wswhomo.afip.gov.ar/502", "x", "a", "ARCA respondió con un error (502)."},
      {"https://wswhomo.afip.gov.ar/falla", "x", "a",
       "<soap:Fault><faultstring>x</faultstring></soap:Fault>"},
  };
  for (const auto& c : cases) {
    const host::CommandAnswer answer = post(c.url, c.body, c.action);
    const std::string got =
        answer.is_rejection() ? answer.rejection() : std::string(answer.answer().as_string());
    // Sizes are compared first and the text is cut to 80 characters, so a failure does not print
    // two million letters.
    EXPECT_EQ(got.size(), c.answer.size()) << c.url << " " << c.body.size();
    EXPECT_TRUE(got == c.answer) << c.url << " " << got.substr(0, 80);
  }
}

TEST_F(RelayTest, FailuresOfTheNetworkAreOneMessage) {
  EXPECT_EQ(host::ArcaNetwork{}.timeout, std::chrono::seconds(40));
  // 500 ms is well below the 1500 ms that /lento sleeps, so the wait runs out before the answer
  // comes.
  network.timeout = std::chrono::milliseconds(500);
  EXPECT_EQ(failure("https://wswhomo.afip.gov.ar/lento"),
            "No se pudo conectar con ARCA. Revise internet.");
  // Raised again so that the next failures come from the certificate and the connection, not from
  // the clock.
  network.timeout = std::chrono::seconds(5);
  // Certificate verification stays on: a server the relay does not trust is not reached.
  network.ca_file.clear();
  EXPECT_EQ(failure("https://wswhomo.afip.gov.ar/eco"),
            "No se pudo conectar con ARCA. Revise internet.");
  // A host that is not mapped to the test server is not reached either.
  network.connect_to = {"wswhomo.afip.gov.ar:443:127.0.0.1:1"};
  EXPECT_EQ(failure("https://wswhomo.afip.gov.ar/eco"),
            "No se pudo conectar con ARCA. Revise internet.");
}

// Production WSFEv1 offers a 1024-bit DH group: the relay lowers the security level for that host
// only, so it gets through where a client at the default level fails.
TEST(ArcaRelay, OnlyProductionWsfeTakesTheOldDiffieHellmanGroup) {
  tools::ArcaStandIn standin(test_authority());
  TempFolder folder;
  std::ofstream(folder.path() / "ca.pem") << standin.authority().certificate;
  host::ArcaNetwork network{standin.connect_to(), (folder.path() / "ca.pem").string(),
                            std::chrono::seconds(10)};
  const host::CommandAnswer answer =
      host::consultar_arca("https://servicios1.afip.gov.ar/wsfev1/service.asmx", "<a/>",
                           "http://ar.gov.afip.dif.FEV1/FECompUltimoAutorizado", network);
  ASSERT_FALSE(answer.is_rejection()) << answer.rejection();
  EXPECT_NE(answer.answer().as_string().find("ValidacionDeToken"), std::string::npos);

  // The control half: a plain handle with the same address, mapping and authority but the default
  // security level. If it connected, the success above would prove nothing about the lowered
  // level.
  CURL* curl = curl_easy_init();
  curl_slist* connect_to = nullptr;
  // curl copies the text of each entry but not the list handed to CURLOPT_CONNECT_TO, so the list
  // is freed only after the transfer.
  for (const std::string& entry : standin.connect_to())
    connect_to = curl_slist_append(connect_to, entry.c_str());
  const std::string ca = (folder.path() / "ca.pem").string();
  curl_easy_setopt(curl, CURLOPT_URL, "https://servicios1.afip.gov.ar/wsfev1/service.asmx");
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect_to);
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // This code means the handshake itself failed; a certificate that is not trusted would give a
  // different one.
  EXPECT_EQ(curl_easy_perform(curl), CURLE_SSL_CONNECT_ERROR);
  curl_slist_free_all(connect_to);
  curl_easy_cleanup(curl);
}

}  // namespace
}  // namespace quelvo::test
