#pragma once
// The window on Linux: a GTK 3 window holding a WebKitGTK 4.1 web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "host/platform/window.h"

namespace quelvo::host::platform {

class GtkWebWindow final : public Window {
 public:
  // Throws WindowError when there is no display or the web view cannot be made.
  explicit GtkWebWindow(const WindowSettings& settings);
  ~GtkWebWindow() override;
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  void run(const std::string& address) override;
  std::optional<std::filesystem::path> choose_folder() override;
  std::optional<std::string> choose_file(const std::string& filter_name,
                                         const std::string& extension) override;

 private:
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_stop_request(gpointer self);
  static void on_destroy(GtkWidget* window, gpointer self);
  // Runs a native chooser on the window's thread and waits for the chosen path.
  std::optional<std::string> run_chooser(GtkFileChooserAction action, const char* title,
                                         GtkFileFilter* filter);

  GtkWidget* window_ = nullptr;  // null once destroyed
  WebKitWebView* view_ = nullptr;
  std::string origin_;
  WindowSettings settings_;
};

}  // namespace quelvo::host::platform
