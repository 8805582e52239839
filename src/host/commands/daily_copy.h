#pragma once
// guardar_copia_diaria: writes the interface's security copy of the day into the copias folder.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

#include "host/commands/answer.h"

namespace quelvo::host {

// Answers a folder of the user, or throws a std::exception whose text is shown as it is.
using FolderResolver = std::function<std::filesystem::path()>;

// The largest copy accepted, in UTF-8 bytes: the largest backup the program opens again. (A store
// of a few months of deliveries already writes more than 12 MB.)
inline constexpr std::size_t kMaxDailyCopyBytes = 2'000'000'000;

// Writes `contenido` unchanged to <data folder>/copias/<nombre>, replacing a copy of the same
// name, and answers the file's full path as text. The name and the size are checked before
// anything is touched; other copies are never removed.
CommandAnswer save_daily_copy(std::string_view nombre, std::string_view contenido,
                              const FolderResolver& data_folder,
                              std::size_t largest = kMaxDailyCopyBytes);

}  // namespace quelvo::host
