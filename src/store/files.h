#pragma once
// Whole-file reads and writes with the operating system's own error on failure, for the few files
// the host keeps outside the database.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quelvo::store {

// The file's bytes, or nothing when it cannot be opened or read (missing, a folder, no access).
std::optional<std::string> read_file(const std::filesystem::path& file);

// Creates the file, or truncates an existing one, and writes the bytes. A failure part-way may
// leave the file short; callers that cannot afford that use replace_file.
std::error_code write_file(const std::filesystem::path& file, std::string_view bytes);

// Writes the bytes to a new file beside `file`, flushes it to the disk and renames it over
// `file`, then flushes the folder: after a crash the file holds either the old or the new bytes.
// The new file is readable by the user only.
std::error_code replace_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quelvo::store
