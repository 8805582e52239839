/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. An argument
 * that is unknown, repeated or malformed ends the pass with a UsageError.
 */
#include "host/command_line.h"

#include <charconv>

namespace quelvo::host {

const char* const kUsage =
    "Uso: quelvo [--servir] [--puerto N]\n"
    "  sin opciones   abre la ventana de Quelvo\n"
    "  --servir       no abre ventana: muestra la dirección para abrir Quelvo en el navegador\n"
    "  --puerto N     atiende en el puerto N de 127.0.0.1 (de 1 a 65535) en lugar de uno libre\n";

namespace {

int parse_port(const std::string& text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // Requiring `end` at the end of the text refuses "80x", which from_chars alone would read as 80.
  // A typed 0 is refused too, so it cannot be confused with the default port value.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || port < 1 ||
      port > 65535) {
    throw UsageError("el puerto debe ser un número entre 1 y 65535, no «" + text + "»");
  }
  return port;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool port_given = false;
  for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
    if (*argument == "--servir" && !command.serve_only) {
      command.serve_only = true;
    } else if (*argument == "--puerto" && !port_given) {
      // The next argument is taken as the value whatever it is, so `--puerto --servir` fails in
      // parse_port.
      if (++argument == arguments.end()) throw UsageError("falta el número después de --puerto");
      command.port = parse_port(*argument);
      port_given = true;
    } else if (*argument == "--servir" || *argument == "--puerto") {
      throw UsageError("la opción " + *argument + " está repetida");
    } else {
      throw UsageError("opción desconocida: «" + *argument + "»");
    }
  }
  return command;
}

}  // namespace quelvo::host
