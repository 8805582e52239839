#include "host/server/change_stream.h"

#include <chrono>
#include <memory>
#include <string>

namespace quelvo::host::server {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait lasts: it bounds how late the stream notices that the server is stopping.
constexpr std::chrono::milliseconds kWaitSlice{250};
// A comment this often: writing to a client that has gone away fails, which ends the stream and
// frees its thread.
constexpr std::chrono::seconds kKeepAlive{10};

struct StreamState {
  shell::Application& application;
  const std::atomic<bool>& stopping;
  std::uint64_t seen;
  Clock::time_point last_write = Clock::now();
};

bool write(httplib::DataSink& sink, StreamState& state, const std::string& text) {
  state.last_write = Clock::now();
  return sink.write(text.data(), text.size());
}

// One turn of the stream: waits a slice for a change and writes the event, or a comment when the
// line has been quiet too long. False ends the stream.
bool next_turn(httplib::DataSink& sink, StreamState& state) {
  const auto count = state.application.wait_for_change(state.seen, kWaitSlice);
  if (state.stopping) return false;
  if (count > state.seen) {
    const std::string tables = table_list(state.application.tables_changed(state.seen, count));
    state.seen = count;
    const auto id = std::to_string(count);
    return write(sink, state, "id: " + id + "\nevent: cambio\ndata: " + id + " " + tables + "\n\n");
  }
  if (Clock::now() - state.last_write >= kKeepAlive) return write(sink, state, ": sigue\n\n");
  return true;
}

}  // namespace

std::string table_list(store::TableSet tables) {
  return tables == store::TableSet::all() ? "*" : tables.names();
}

void stream_changes(shell::Application& application, const std::atomic<bool>& stopping,
                    std::uint64_t seen, httplib::Response& response) {
  response.set_header("Cache-Control", "no-store");
  auto state = std::make_shared<StreamState>(StreamState{application, stopping, seen});
  response.set_chunked_content_provider(
      "text/event-stream",
      [state](std::size_t, httplib::DataSink& sink) { return next_turn(sink, *state); });
}

}  // namespace quelvo::host::server
