#pragma once
// What `quelvo` is asked to do by its arguments: open the window (no arguments) or serve to a
// browser (`--servir`), optionally on a fixed port (`--puerto N`).
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvo::host {

struct CommandLine {
  bool serve_only = false;
  int port = 0;  // 0: any free port
};

// Thrown for arguments that make no sense; what() is the Spanish explanation for the person.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);

// How to call the program, shown after a usage error.
extern const char* const kUsage;

}  // namespace quelvo::host
