#pragma once
// /_/cambios: a server-sent-events stream with an event `cambio` each time the application's data
// changes, so the page re-renders what it shows.
#include <httplib.h>

#include <atomic>
#include <cstdint>

#include "shell/application.h"

namespace quelvo::host::server {

// Answers with the stream. Changes after `seen` are announced, each with its number as the event
// id; the stream ends when the client goes away or `stopping` becomes true.
void stream_changes(shell::Application& application, const std::atomic<bool>& stopping,
                    std::uint64_t seen, httplib::Response& response);

}  // namespace quelvo::host::server
