#pragma once

#include <filesystem>
#include <string_view>

namespace quelvo::host {

// Where a file the window hands over is written: in `folder`, under the last part of the name it
// was offered with (never a path that climbs out), numbered " (2)", " (3)"… before the extension
// while the name is taken, so no earlier download is ever written over.
std::filesystem::path download_destination(const std::filesystem::path& folder,
                                           std::string_view suggested);

}  // namespace quelvo::host
