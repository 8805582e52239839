#pragma once
// The host's command surface: the interface sends a command name and a JSON object of named
// arguments and gets back a JSON answer or a Spanish text to show.
#include <boost/json/value.hpp>
#include <string_view>

#include "host/commands/answer.h"
#include "host/commands/arca_relay.h"
#include "host/commands/daily_copy.h"
#include "host/commands/installer.h"
#include "host/folders.h"
#include "host/process.h"
#include "invoicing/arca_relay.h"

namespace quelvo::host {

// What the commands need from the machine. The defaults are the real ones; tests point the data
// folder at a temporary one and record the programs that would be started.
struct CommandContext {
  FolderResolver data_folder = host::data_folder;
  ProcessStarter start_process = start_detached;
  ArcaNetwork arca_network{};
};

// Runs the command of that exact name. The arguments must be an object holding every argument of
// the command with the right type (extra keys are ignored); otherwise, and for any name that is
// not a command, the answer is a rejection and nothing runs.
CommandAnswer dispatch(std::string_view name, const boost::json::value& arguments,
                       const CommandContext& context);

// The interface's way to ARCA: every request goes through `consultar_arca`.
invoicing::ArcaRelay arca_relay_through(CommandContext context);

// The version the interface shows and compares with new installers.
std::string_view application_version();

}  // namespace quelvo::host
