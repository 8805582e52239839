#pragma once
// /_/cambios: a server-sent-events stream with an event `cambio` each time the application's data
// changes, so the page re-renders what it shows.
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "shell/application.h"

namespace quelvo::host::server {

// Answers with the stream. Changes after `seen` are announced, each with its number as the event
// id and, as its data, that number and the tables written since the last one announced (see
// table_list); the stream ends when the client goes away or `stopping` becomes true.
void stream_changes(shell::Application& application, const std::atomic<bool>& stopping,
                    std::uint64_t seen, httplib::Response& response);

// Tables as the page reads them: names separated by commas, or "*" for every table.
std::string table_list(store::TableSet tables);

}  // namespace quelvo::host::server
