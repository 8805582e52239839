#pragma once
// Files the interface hands to the download (a voucher's PDF, the VAT book): what is asked for by
// the parameters of the address, under the signed-in user's permissions.
#include <map>
#include <optional>
#include <string>

#include "shell/store/app_store.h"

namespace quelvo::shell {

struct DownloadFile {
  std::string name;
  std::string content_type;
  std::string bytes;
};

using DownloadParameters = std::map<std::string, std::string, std::less<>>;

// Nothing when the file does not exist or the user may not have it. Defined with the screens.
std::optional<DownloadFile> download_for(AppStore& store, const DownloadParameters& parameters);

}  // namespace quelvo::shell
