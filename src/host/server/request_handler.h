#pragma once
// The one request handler behind both ways of showing Quelvo (the window and a browser): the
// access check first, then the start page, the embedded files, the views and the change stream.
#include <httplib.h>

#include <atomic>
#include <exception>
#include <optional>
#include <string>

#include "host/server/access_gate.h"
#include "host/server/sent_views.h"
#include "shell/application.h"

namespace quelvo::host::server {

class RequestHandler {
 public:
  RequestHandler(shell::Application& application, AccessGate& gate,
                 const std::atomic<bool>& stopping);

  // Runs before any route: answers refused requests (403) and the first use of the address's
  // secret (redirect with the cookie) on its own and then returns true.
  bool screen(const httplib::Request& request, httplib::Response& response);

  // GET never changes anything.
  void get(const httplib::Request& request, httplib::Response& response);
  // Every change is a POST: the events of the screens' forms and the page's connection reports.
  void post(const httplib::Request& request, httplib::Response& response);

  // A handler that threw: noted on standard error, answered with 500 and nothing of the error.
  void fail(const httplib::Request& request, httplib::Response& response, std::exception_ptr error);

 private:
  void view(const httplib::Request& request, httplib::Response& response);
  void download(const httplib::Request& request, httplib::Response& response);
  void changes(const httplib::Request& request, httplib::Response& response);
  void event(const httplib::Request& request, httplib::Response& response);
  void backup(httplib::Response& response);
  void open_backup(const httplib::Request& request, httplib::Response& response);
  void send_answer(const httplib::Request& request, const shell::EventAnswer& answer,
                   std::uint64_t shown, httplib::Response& response);
  std::optional<std::string> asked_part(const httplib::Request& request,
                                        const shell::EventAnswer& answer) const;

  shell::Application& application_;
  AccessGate& gate_;
  const std::atomic<bool>& stopping_;
  SentViews sent_views_;
};

}  // namespace quelvo::host::server
