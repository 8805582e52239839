/*
 * Routes a command name and its JSON arguments to the function that carries the command out. A
 * table pairs each name with its argument keys and a small adapter; dispatch finds the row,
 * decodes the arguments into views in key order and calls the adapter with them. Requests from the
 * invoicing side take the same route, through a wrapper that packs them as JSON and unpacks the
 * answer.
 */
#include "host/commands/dispatcher.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quelvo/build_settings.h"

namespace quelvo::host {
namespace {

// Every argument of the current commands is a text, so a command lists its argument keys and gets
// their values in that order.
using Texts = std::span<const std::string_view>;
using Runner = CommandAnswer (*)(Texts, const CommandContext&);

struct Command {
  std::string_view name;
  // The order is a contract with `run`, which picks its texts by position: a key moved here must
  // move there too.
  std::span<const std::string_view> arguments;
  Runner run;
};

constexpr std::string_view kDailyCopyArguments[] = {"nombre", "contenido"};
constexpr std::string_view kInstallerArguments[] = {"ruta"};
constexpr std::string_view kArcaArguments[] = {"url", "cuerpo", "accion"};

// A new command is one more row here.
constexpr Command kCommands[] = {
    {"guardar_copia_diaria", kDailyCopyArguments,
     [](Texts texts, const CommandContext& context) {
       return save_daily_copy(texts[0], texts[1], context.data_folder);
     }},
    {"abrir_instalador", kInstallerArguments,
     [](Texts texts, const CommandContext& context) {
       return open_installer(texts[0], context.start_process);
     }},
    {"consultar_arca", kArcaArguments,
     [](Texts texts, const CommandContext& context) {
       return consultar_arca(texts[0], texts[1], texts[2], context.arca_network);
     }},
};

// The pointer refers to the static table, so it stays valid; null means there is no such command.
const Command* find_command(std::string_view name) {
  for (const Command& command : kCommands)
    if (command.name == name) return &command;
  return nullptr;
}

// Fills `texts` with the command's arguments in its order, or answers why they cannot be used.
std::optional<std::string> decode_texts(const Command& command, const boost::json::value& arguments,
                                        std::vector<std::string_view>& texts) {
  const std::string name(command.name);
  const boost::json::object* object = arguments.if_object();
  if (object == nullptr) return "Los argumentos de " + name + " deben ser un objeto";
  for (std::string_view key : command.arguments) {
    const std::string argument(key);
    const boost::json::value* value = object->if_contains(key);
    if (value == nullptr) return "Falta el argumento " + argument + " de " + name;
    const boost::json::string* text = value->if_string();
    if (text == nullptr) return "El argumento " + argument + " de " + name + " debe ser un texto";
    // The views point into the caller's JSON value, which must stay unchanged until the command
    // has run. Passing the size keeps any NUL inside the text.
    texts.emplace_back(text->data(), text->size());
  }
  return std::nullopt;
}

}  // namespace

CommandAnswer dispatch(std::string_view name, const boost::json::value& arguments,
                       const CommandContext& context) {
  const Command* command = find_command(name);
  if (command == nullptr)
    return CommandAnswer::rejected("Comando desconocido: " + std::string(name));
  std::vector<std::string_view> texts;
  if (auto refused = decode_texts(*command, arguments, texts))
    return CommandAnswer::rejected(std::move(*refused));
  return command->run(texts, context);
}

invoicing::ArcaRelay arca_relay_through(CommandContext context) {
  // The returned function holds its own context, so it does not depend on the caller's object
  // staying alive.
  return [context = std::move(context)](std::string_view url, std::string_view body,
                                        std::string_view action) {
    const boost::json::object arguments{{"url", url}, {"cuerpo", body}, {"accion", action}};
    const CommandAnswer answer = dispatch("consultar_arca", arguments, context);
    if (answer.is_rejection()) return invoicing::RelayAnswer{false, answer.rejection()};
    const boost::json::string* text = answer.answer().if_string();
    // An accepted answer that is not a text counts as a failure with an empty message.
    return invoicing::RelayAnswer{text != nullptr, text ? std::string(*text) : std::string()};
  };
}

std::string_view application_version() { return build::kVersion; }

}  // namespace quelvo::host
