#pragma once
// consultar_arca: posts one SOAP text to one of ARCA's four addresses over verified TLS and gives
// back the answer's text, or one short Spanish message.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/answer.h"

namespace quelvo::host {

// How the relay reaches the network. The defaults are the real ones; only a test harness points
// ARCA's host names at a local stand-in (curl's connect-to entries, "host:443:127.0.0.1:port",
// so the names, their check and certificate verification stay as they are) and trusts its test
// authority.
struct ArcaNetwork {
  std::vector<std::string> connect_to;
  std::string ca_file;
  std::chrono::milliseconds timeout{40000};
};

// https and one of the four hosts (any case); port, path and query are not examined.
bool direccion_arca_valida(std::string_view url);

CommandAnswer consultar_arca(std::string_view url, std::string_view cuerpo, std::string_view accion,
                             const ArcaNetwork& network);

// The test harness's settings from the file named by QUELVO_ARCA_PRUEBA (JSON with
// `connect_to`, `ca` and `timeout_ms`); the real network when it is not set.
ArcaNetwork arca_network_from_environment();

}  // namespace quelvo::host
