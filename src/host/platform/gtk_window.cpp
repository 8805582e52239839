/*
 * Shows the program's pages in a GTK window and keeps the web view on them. The constructor builds
 * the widgets and connects the handlers; run() then records the origin, loads the address and
 * stays in the GTK main loop until the window is destroyed. Inside that loop WebKit asks
 * on_decide_policy about navigations and responses, which continue, become downloads or go to the
 * system's browser. Closing the window and receiving a signal both end in on_destroy, which clears
 * window_ and quits the loop. Choosers requested from other threads are passed to the loop's
 * thread, and the caller waits on a future.
 */
#include "host/platform/gtk_window.h"

#include <glib-unix.h>

#include <csignal>
#include <future>
#include <iostream>
#include <string>
#include <string_view>

#include "host/download_destination.h"
#include "host/links.h"
#include "host/server/embedded_files.h"

namespace quelvo::host::platform {
namespace {

// The taskbar and window switcher show the program's own mark.
void set_icon(GtkWindow* window) {
  const auto* icon = server::find_embedded_file("/icon-192.png");
  // The loader needs the raw image bytes, so a compressed entry is skipped and the window keeps
  // its default icon.
  if (icon == nullptr || icon->gzip) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, icon->bytes.data(), icon->bytes.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
  }
  // The pixbuf belongs to the loader, but the window has taken its own reference by now, so the
  // loader can go.
  g_object_unref(loader);
}

void open_in_system_browser(const char* address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address, nullptr, &error)) {
    std::cerr << "Quelvo: no se pudo abrir " << address
              << " en el navegador: " << (error ? error->message : "causa desconocida") << '\n';
    g_clear_error(&error);
  }
}

// Valid only for navigation and new-window decisions, since the cast does not fit a response
// decision. The string belongs to the request, so callers must not free it.
const char* requested_address(WebKitPolicyDecision* decision) {
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  auto* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

// A file the program hands over (a voucher's PDF, the VAT book, a backup) goes to the person's
// downloads folder.
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // GLib returns null when no downloads folder is configured; the home folder takes its place.
  if (folder == nullptr) folder = g_get_home_dir();
  const std::filesystem::path path = download_destination(folder, suggested ? suggested : "");
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  // This WebKitGTK API expects the destination as a file URI, not as a plain path. Returning TRUE
  // then tells WebKit that the destination has been decided.
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

// Connected to the context, this sees each download before its destination is asked for, which is
// the moment to attach the handler that picks it.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

bool is_download(WebKitPolicyDecision* decision) {
  auto* response =
      webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  const char* address = webkit_uri_response_get_uri(response);
  return address != nullptr &&
         std::string_view(address).find("/_/descarga") != std::string_view::npos;
}

// Serves both as the signal handler and as a plain function that run() calls for the first report,
// so `settings` must point to a WindowSettings in both cases.
void on_network_changed(GNetworkMonitor*, gboolean available, gpointer settings) {
  const auto& report = static_cast<const WindowSettings*>(settings)->on_connectivity;
  if (report) report(available != FALSE);
}

}  // namespace

GtkWebWindow::GtkWebWindow(const WindowSettings& settings) : settings_(settings) {
  // gtk_init_check reports a missing display by returning false, whereas gtk_init would end the
  // process before an error could be thrown.
  if (!gtk_init_check(nullptr, nullptr)) throw WindowError("no hay pantalla disponible");
  // Each launch has its own secret and port, so nothing a page stores is worth keeping on disk.
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  // The view holds its own reference to the context, so the one from creation is released here,
  // even if making the view failed.
  g_object_unref(context);
  if (view == nullptr) throw WindowError("no se pudo crear la vista web");
  view_ = WEBKIT_WEB_VIEW(view);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), settings.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), settings.width, settings.height);
  set_icon(GTK_WINDOW(window_));
  gtk_container_add(GTK_CONTAINER(window_), view);
  // The handlers keep `this` as a raw pointer, which the deleted copy operations keep from going
  // stale through a copy or move.
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
}

GtkWebWindow::~GtkWebWindow() {
  // After a normal close on_destroy has already set window_ to null; only a window that still
  // exists is destroyed here.
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void GtkWebWindow::run(const std::string& address) {
  // Must be set before loading: on_decide_policy compares the first navigation with it, and an
  // empty origin would send the program's own address to the system's browser.
  origin_ = origin_of(address);
  GNetworkMonitor* network = g_network_monitor_get_default();
  // The signal reports only changes, so the current state is passed on by hand first.
  on_network_changed(network, g_network_monitor_get_network_available(network), &settings_);
  g_signal_connect(network, "network-changed", G_CALLBACK(on_network_changed), &settings_);
  // GLib runs these callbacks from the main loop rather than in signal context, so on_stop_request
  // may call GTK.
  g_unix_signal_add(SIGINT, on_stop_request, this);
  g_unix_signal_add(SIGTERM, on_stop_request, this);
  webkit_web_view_load_uri(view_, address.c_str());
  gtk_widget_show_all(window_);
  gtk_main();
}

// Links to elsewhere, and any link meant for a new window, go to the system's browser: the window
// shows only the program.
gboolean GtkWebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
  // The type is tested first because is_download casts the decision to a response decision.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE && is_download(decision)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  if (!new_window && type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  const char* address = requested_address(decision);
  if (!new_window && !leaves_program(address, static_cast<GtkWebWindow*>(self)->origin_)) {
    return FALSE;
  }
  // A new-window request with any other scheme, such as "blob:", opens nowhere: it is just
  // ignored.
  if (opens_in_browser(address)) open_in_system_browser(address);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Ending by a signal closes the window as the person would, so the program ends normally.
gboolean GtkWebWindow::on_stop_request(gpointer self) {
  auto* window = static_cast<GtkWebWindow*>(self);
  if (window->window_ != nullptr) gtk_widget_destroy(window->window_);
  // Keeping the source installed means a second signal also arrives here, finds window_ null and
  // does nothing.
  return G_SOURCE_CONTINUE;
}

void GtkWebWindow::on_destroy(GtkWidget*, gpointer self) {
  // Cleared so that neither the destructor nor a later signal destroys the same widget again.
  static_cast<GtkWebWindow*>(self)->window_ = nullptr;
  gtk_main_quit();
}

namespace {

// Lives on the stack of run_chooser, which stays blocked until `chosen` is set, so the pointers
// remain valid while the dialog is open.
struct ChooserRequest {
  GtkWindow* parent;
  GtkFileChooserAction action;
  const char* title;
  GtkFileFilter* filter;  // taken by the chooser, or null
  std::promise<std::optional<std::string>> chosen;
};

gboolean show_chooser(gpointer data) {
  auto* request = static_cast<ChooserRequest*>(data);
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      request->title, request->parent, request->action, "_Elegir", "_Cancelar");
  if (request->filter) gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), request->filter);
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    // GTK returns null when the choice has no local path; the answer then stays empty, as after a
    // cancel. Otherwise the string is ours to free.
    if (char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
      chosen = path;
      g_free(path);
    }
  }
  g_object_unref(chooser);
  // Releases the waiting caller, whose stack holds the request, so `request` must not be used
  // after this. An unset promise would leave that caller blocked.
  request->chosen.set_value(std::move(chosen));
  return G_SOURCE_REMOVE;
}

}  // namespace

std::optional<std::string> GtkWebWindow::run_chooser(GtkFileChooserAction action, const char* title,
                                                     GtkFileFilter* filter) {
  ChooserRequest request{GTK_WINDOW(window_), action, title, filter, {}};
  auto answer = request.chosen.get_future();
  // From another thread this queues show_chooser for the main loop; on the loop's own thread it
  // runs at once, so the future is already filled when get() is reached.
  g_main_context_invoke(nullptr, show_chooser, &request);
  return answer.get();
}

std::optional<std::filesystem::path> GtkWebWindow::choose_folder() {
  std::optional<std::string> chosen =
      run_chooser(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "Carpeta para las copias", nullptr);
  if (!chosen) return std::nullopt;
  return std::filesystem::path(*chosen);
}

std::optional<std::string> GtkWebWindow::choose_file(const std::string& filter_name,
                                                     const std::string& extension) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, filter_name.c_str());
  // "exe" becomes the pattern "*.exe". The filter's name also serves as the dialog's title.
  gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
  return run_chooser(GTK_FILE_CHOOSER_ACTION_OPEN, filter_name.c_str(), filter);
}

std::unique_ptr<Window> open_window(const WindowSettings& settings) {
  return std::make_unique<GtkWebWindow>(settings);
}

}  // namespace quelvo::host::platform
