#include "host/server/request_handler.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/server/body_limits.h"
#include "host/server/change_stream.h"
#include "host/server/content_encoding.h"
#include "host/server/embedded_files.h"
#include "host/server/view_part.h"
#include "host/server/view_tag.h"

namespace quelvo::host::server {
namespace {

std::optional<std::uint64_t> parse_count(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Bytes of known length go out as they are: httplib would otherwise compress every text answer
// with brotli at its highest quality, which on loopback cost 30 to 90 ms for a view of 22 KB
// while sending it costs nothing. An empty answer (an event before the data is open) has nothing
// to compress, and httplib sends a provider of no length without one, as if it never ended.
void send_as_is(std::string bytes, std::string content_type, httplib::Response& response) {
  if (bytes.empty()) return response.set_content(std::string(), content_type);
  auto content = std::make_shared<std::string>(std::move(bytes));
  response.set_content_provider(
      content->size(), std::move(content_type),
      [content](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(content->data() + offset, length);
      });
}

void send_file(const httplib::Request& request, const EmbeddedFile& file, std::string_view cache,
               httplib::Response& response) {
  const bool compressed = file.gzip && accepts_gzip(request.get_header_value("Accept-Encoding"));
  const std::string_view bytes =
      compressed
          ? std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size())
          : plain_bytes(file);
  // A content provider of known length: httplib sends the bytes as they are instead of
  // compressing them again.
  response.set_content_provider(
      bytes.size(), std::string(file.content_type),
      [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(bytes.data() + offset, length);
      });
  if (compressed) response.set_header("Content-Encoding", "gzip");
  if (file.gzip) response.set_header("Vary", "Accept-Encoding");
  response.set_header("Cache-Control", std::string(cache));
}

void send_asset(const httplib::Request& request, const EmbeddedFile& file,
                httplib::Response& response) {
  send_file(request, file,
            is_content_hashed(file) ? "public, max-age=31536000, immutable" : "no-cache", response);
}

// The start page names this build's hashed files, so it is never kept.
void send_start_page(const httplib::Request& request, httplib::Response& response) {
  send_file(request, *find_embedded_file(kStartPage), "no-store", response);
}

constexpr const char* kViewTag = "X-Quelvo-Vista";
// The tables a view was rendered from: a page asks again only after a change to one of them.
constexpr const char* kReadTables = "X-Quelvo-Lee";
constexpr const char* kWindow = "X-Quelvo-Ventana";
// A live field names the element its typing changes; see view_part.h.
constexpr const char* kPart = "X-Quelvo-Parte";

// A view goes out with its tag; when the page already shows that very view it gets 204 and no
// markup, so a change elsewhere costs an open window neither the transfer nor the morph.
void send_view(const httplib::Request& request, shell::View view, std::uint64_t shown,
               SentViews& sent, httplib::Response& response) {
  std::string tag = view_tag(view.html);
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Quelvo-Cambios", std::to_string(shown));
  response.set_header(kViewTag, tag);
  response.set_header(kReadTables, table_list(view.read));
  if (request.get_header_value(kViewTag) == tag) {
    response.status = 204;
    return;
  }
  send_as_is(view.html, "text/html; charset=utf-8", response);
  sent.remember(request.get_header_value(kWindow), std::move(tag), std::move(view.html));
}

void send_status(int status, std::string_view text, httplib::Response& response) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  send_as_is(std::string(text), "text/plain; charset=utf-8", response);
}

}  // namespace

RequestHandler::RequestHandler(shell::Application& application, AccessGate& gate,
                               const std::atomic<bool>& stopping)
    : application_(application), gate_(gate), stopping_(stopping) {}

bool RequestHandler::screen(const httplib::Request& request, httplib::Response& response) {
  switch (gate_.judge(request)) {
    case Verdict::allowed:
      // Judged on the announced length, before httplib reads the body.
      if (request.get_header_value<std::uint64_t>("Content-Length") > body_limit(request.path)) {
        send_status(413, "El pedido es demasiado grande.", response);
        return true;
      }
      return false;
    case Verdict::admitted:
      response.set_header("Set-Cookie", gate_.cookie());
      response.set_header("Cache-Control", "no-store");
      response.set_redirect("/", 303);
      return true;
    case Verdict::refused:
      send_status(403, "Acceso denegado.", response);
      return true;
  }
  return true;
}

void RequestHandler::get(const httplib::Request& request, httplib::Response& response) {
  const std::string_view path = request.path;
  if (path == "/_/vista") return view(request, response);
  if (path == "/_/cambios") return changes(request, response);
  if (path == "/_/descarga") return download(request, response);
  if (path == "/_/respaldo") return backup(response);
  if (const auto* file = find_embedded_file(path)) {
    return path == kStartPage ? send_start_page(request, response)
                              : send_asset(request, *file, response);
  }
  // Any other address is a route of the interface (/cobros/cuenta and the like), which the start
  // page renders; only the program's own folders answer 404 for what they do not hold.
  if (path.starts_with("/_/") || path.starts_with("/assets/")) {
    return send_status(404, "No existe.", response);
  }
  send_start_page(request, response);
}

void RequestHandler::post(const httplib::Request& request, httplib::Response& response) {
  const std::string_view path = request.path;
  if (path == "/_/evento") return event(request, response);
  if (path == "/_/respaldo") return open_backup(request, response);
  if (path == "/_/conexion") {
    if (request.has_param("en_linea"))
      application_.set_online(request.get_param_value("en_linea") == "1");
    if (request.has_param("visible"))
      application_.set_visible(request.get_param_value("visible") == "1");
    response.status = 204;
    return;
  }
  send_status(404, "No existe.", response);
}

// htmx sends the form's fields url-encoded; the answer is the new content of the page's root
// element, and the route to show when the event moved the person elsewhere.
void RequestHandler::event(const httplib::Request& request, httplib::Response& response) {
  shell::FormFields form;
  for (const auto& [name, value] : request.params) form[name] = value;
  // A form with file choosers comes as multipart: its fields and the chosen files' text.
  for (const auto& [name, part] : request.files) form[name] = part.content;
  const auto route = request.get_header_value("X-Quelvo-Ruta");
  const auto shown = application_.change_count();
  shell::EventAnswer answer = application_.handle_event(route.empty() ? "/" : route,
                                                        request.get_header_value(kWindow), form);
  send_answer(request, answer, shown, response);
}

void RequestHandler::send_answer(const httplib::Request& request, const shell::EventAnswer& answer,
                                 std::uint64_t shown, httplib::Response& response) {
  if (!answer.location.empty()) {
    response.set_header("X-Quelvo-Ir", answer.location);
    if (answer.replace) response.set_header("X-Quelvo-Reemplazar", "1");
  }
  if (answer.to_top) response.set_header("X-Quelvo-Arriba", "1");
  if (!answer.focus.empty()) response.set_header("X-Quelvo-Foco", answer.focus);
  if (!answer.download.empty()) response.set_header("X-Quelvo-Descarga", answer.download);
  // htmx swaps what an event answers, so the page always gets markup; the tag is the whole
  // view's, which is what the page shows once the answer is in, part or whole.
  std::string tag = view_tag(answer.html);
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Quelvo-Cambios", std::to_string(shown));
  response.set_header(kViewTag, tag);
  response.set_header(kReadTables, table_list(answer.read));
  std::optional<std::string> part = asked_part(request, answer);
  if (part) {
    send_as_is(std::move(*part), "text/html; charset=utf-8", response);
  } else {
    // A page that asked for a part alone gets the whole view where the part would have gone.
    if (request.has_header(kPart)) {
      response.set_header("HX-Retarget", "#root");
      response.set_header("HX-Reswap", "morph:innerHTML");
    }
    send_as_is(answer.html, "text/html; charset=utf-8", response);
  }
  sent_views_.remember(request.get_header_value(kWindow), std::move(tag), answer.html);
}

// The part a live field asked for, when everything else in the answer is the view the page shows
// and the page stays on its route.
std::optional<std::string> RequestHandler::asked_part(const httplib::Request& request,
                                                      const shell::EventAnswer& answer) const {
  const std::string part = request.get_header_value(kPart);
  if (part.empty() || !answer.location.empty()) return std::nullopt;
  const auto shown =
      sent_views_.find(request.get_header_value(kWindow), request.get_header_value(kViewTag));
  if (!shown) return std::nullopt;
  return changed_part(*shown, answer.html, part);
}

void RequestHandler::download(const httplib::Request& request, httplib::Response& response) {
  shell::DownloadParameters parameters;
  for (const auto& [name, value] : request.params) parameters[name] = value;
  std::optional<shell::DownloadFile> file = application_.download(parameters);
  if (!file) return send_status(404, "No existe.", response);
  response.set_header("Cache-Control", "no-store");
  response.set_header("Content-Disposition", "attachment; filename=\"" + file->name + "\"");
  send_as_is(std::move(file->bytes), file->content_type, response);
}

// The backup is offered under its file name; the browser, or the window, saves it as a download.
void RequestHandler::backup(httplib::Response& response) {
  shell::Download file = application_.backup_download();
  response.set_header("Content-Disposition", "attachment; filename=\"" + file.name + "\"");
  response.set_header("Cache-Control", "no-store");
  // Handed over, not copied: a backup of years of data is large.
  send_as_is(std::move(file.content), "application/octet-stream", response);
}

// The page sends the chosen file as the body, as it is: nothing else is copied from it.
void RequestHandler::open_backup(const httplib::Request& request, httplib::Response& response) {
  const auto shown = application_.change_count();
  shell::EventAnswer answer = application_.open_backup(
      request.get_header_value("X-Quelvo-Ruta"), request.get_header_value(kWindow), request.body);
  send_answer(request, answer, shown, response);
}

void RequestHandler::fail(const httplib::Request& request, httplib::Response& response,
                          std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    std::cerr << "Quelvo: error al responder " << request.path << ": " << thrown.what() << '\n';
  } catch (...) {
    std::cerr << "Quelvo: error al responder " << request.path << '\n';
  }
  send_status(500, "Error interno de Quelvo.", response);
}

void RequestHandler::view(const httplib::Request& request, httplib::Response& response) {
  const auto route = request.has_param("ruta") ? request.get_param_value("ruta") : "/";
  // Read before rendering: the page follows changes after this number, so a change that lands
  // during the render is announced again rather than missed.
  const auto shown = application_.change_count();
  send_view(request, application_.render_view(route, request.get_header_value(kWindow)), shown,
            sent_views_, response);
}

void RequestHandler::changes(const httplib::Request& request, httplib::Response& response) {
  // A reconnecting browser sends the id of the last event it received.
  auto seen = parse_count(request.get_header_value("Last-Event-ID"));
  if (!seen) seen = parse_count(request.get_param_value("desde"));
  stream_changes(application_, stopping_, seen.value_or(application_.change_count()), response);
}

}  // namespace quelvo::host::server
