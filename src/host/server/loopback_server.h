#pragma once
// The HTTP server on 127.0.0.1 that the window and browsers talk to.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/server/access_gate.h"
#include "host/server/request_handler.h"
#include "shell/application.h"

namespace quelvo::host::server {

class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoopbackServer {
 public:
  // Listens on 127.0.0.1:`port`, or on a free port chosen by the system when `port` is 0, and
  // answers on threads of its own from then on. Throws ServerError when it cannot listen.
  LoopbackServer(shell::Application& application, int port);
  // Ends the change streams and waits for the answers under way.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // http://127.0.0.1:<port>/?clave=<secret>: opens the program once.
  std::string address() const { return gate_->address(); }

 private:
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listening_ended_{false};
  int port_ = 0;
  std::unique_ptr<AccessGate> gate_;
  std::unique_ptr<RequestHandler> handler_;
  std::thread listener_;
};

}  // namespace quelvo::host::server
