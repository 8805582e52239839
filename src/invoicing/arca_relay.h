#pragma once
// How the invoicing client reaches ARCA: through the host's relay command, which posts one SOAP
// text to one of ARCA's four addresses and gives back the answer's text or a failure.
#include <functional>
#include <string>
#include <string_view>

namespace quelvo::invoicing {

struct RelayAnswer {
  bool ok = false;
  std::string text;  // the answer's body, or the relay's failure text
};

using ArcaRelay = std::function<RelayAnswer(std::string_view url, std::string_view body,
                                            std::string_view soap_action)>;

}  // namespace quelvo::invoicing
