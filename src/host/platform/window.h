#pragma once
// The program's one window, as main() sees it on every platform. Each platform brings its own
// implementation in this folder (GTK with WebKitGTK here; WebView2 on Windows).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace quelvo::host::platform {

struct WindowSettings {
  std::string title;
  int width = 0;  // inner size, in logical pixels
  int height = 0;
  // Told whether the system has a network connection: once at start and on every change.
  std::function<void(bool)> on_connectivity;
};

// What went wrong creating the window; what() is the cause in Spanish, e.g. "no hay pantalla
// disponible", written after "No se pudo abrir Quelvo: ".
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  virtual ~Window() = default;
  // Shows the window with the web view on `address` and returns when the person closes it or
  // the program is asked to end (Ctrl+C, SIGTERM or the system's equivalent). Links that leave
  // the program open in the system's browser.
  virtual void run(const std::string& address) = 0;

  // The native choosers, callable from any thread while run() goes on: each waits for the
  // person's answer, nothing when the dialog is closed without a choice.
  virtual std::optional<std::filesystem::path> choose_folder() = 0;
  // One file, offered through one filter with that name and extension (without the dot).
  virtual std::optional<std::string> choose_file(const std::string& filter_name,
                                                 const std::string& extension) = 0;
};

// Creates the window and its web view, not yet shown. Throws WindowError.
std::unique_ptr<Window> open_window(const WindowSettings& settings);

}  // namespace quelvo::host::platform
