#pragma once
// The signature WSAA asks for: CMS SignedData in DER, Base64 on one line, with the request
// embedded, the certificate included, SHA-256 and no signed attributes.
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::invoicing {

// Nothing when the certificate or the key cannot be read or the signature cannot be made.
std::optional<std::string> cms_signature(std::string_view content, std::string_view certificate_pem,
                                         std::string_view key_pem);

}  // namespace quelvo::invoicing
