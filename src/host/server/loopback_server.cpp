#include "host/server/loopback_server.h"

#include <sys/socket.h>

#include "host/server/body_limits.h"
#include "host/server/secret.h"

namespace quelvo::host::server {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Each open page holds one thread with its change stream, and browsers keep a few idle
// connections each; a generous pool keeps a new request from queueing behind them.
constexpr std::size_t kThreads = 24;
// An idle connection holds its thread, and stopping waits for it; on loopback a new connection
// costs next to nothing.
constexpr time_t kIdleConnectionSeconds = 1;

// httplib sets SO_REUSEPORT, with which a second program, this one or any other of the same user,
// could listen on the very port and take some of the browser's connections, cookie included.
// SO_REUSEADDR alone still lets a restarted Quelvo take its port back while old connections wait.
void own_port_only(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

int bind(httplib::Server& server, int port) {
  if (port == 0) {
    const int chosen = server.bind_to_any_port(kLoopback);
    if (chosen <= 0) throw ServerError("no se pudo escuchar en 127.0.0.1");
    return chosen;
  }
  if (!server.bind_to_port(kLoopback, port)) {
    throw ServerError("el puerto " + std::to_string(port) + " de 127.0.0.1 no está libre");
  }
  return port;
}

}  // namespace

LoopbackServer::LoopbackServer(shell::Application& application, int port) {
  server_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server_.set_keep_alive_timeout(kIdleConnectionSeconds);
  // Headers and body go out in two writes; the body must not wait for the browser's
  // acknowledgement of the headers.
  server_.set_tcp_nodelay(true);
  server_.set_socket_options(own_port_only);
  // Also bounds a body sent in chunks, whose length is not known in advance.
  server_.set_payload_max_length(kMaxBackupBodyBytes);
  port_ = bind(server_, port);
  gate_ = std::make_unique<AccessGate>(new_secret(), port_);
  handler_ = std::make_unique<RequestHandler>(application, *gate_, stopping_);
  server_.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        return handler_->screen(request, response) ? httplib::Server::HandlerResponse::Handled
                                                   : httplib::Server::HandlerResponse::Unhandled;
      });
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    handler_->get(request, response);
  });
  server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    handler_->post(request, response);
  });
  server_.set_exception_handler(
      [this](const httplib::Request& request, httplib::Response& response,
             std::exception_ptr error) { handler_->fail(request, response, error); });
  listener_ = std::thread([this] {
    server_.listen_after_bind();
    listening_ended_ = true;
  });
  // stop() only reaches a server that is already listening; waiting here means the destructor
  // can never miss it.
  while (!server_.is_running() && !listening_ended_) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  server_.stop();
  listener_.join();
}

}  // namespace quelvo::host::server
