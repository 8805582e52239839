#pragma once
// abrir_instalador: hands over to a new version's installer chosen by the user.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/answer.h"

namespace quelvo::host {

// Starts a program without waiting for it; true when it started. start_detached (host/process.h)
// is the real one; tests put a recorder in its place.
using ProcessStarter = std::function<bool(const std::filesystem::path& program,
                                          const std::vector<std::string>& arguments)>;

// The sizes an installer of Quelvo can have, both included.
inline constexpr std::uintmax_t kMinInstallerBytes = 1'000'000;
inline constexpr std::uintmax_t kMaxInstallerBytes = 40'000'000;

// Starts the file at `ruta` with the single argument "/UPDATE" when its name and size look like
// Quelvo's installer, and answers null at once; otherwise refuses with a text and starts nothing.
CommandAnswer open_installer(std::string_view ruta, const ProcessStarter& start);

}  // namespace quelvo::host
