#pragma once
// Starting another program that outlives the request that started it.
#include <filesystem>
#include <string>
#include <vector>

namespace quelvo::host {

// Starts `program` with `arguments` (the program's own path is passed as its name) in a session of
// its own, and returns without waiting for it. No handle or child is kept: the started program is
// not a child of Quelvo, so it never lingers as a zombie. True when the program really began to
// run; false when it could not be executed (missing, not executable, not a program).
bool start_detached(const std::filesystem::path& program,
                    const std::vector<std::string>& arguments);

}  // namespace quelvo::host
