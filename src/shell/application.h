#pragma once
// The application as the transport sees it: boot once, render a route into the page's root
// element, and tell waiting clients when something they show has changed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quelvo::shell {

class Application {
 public:
  explicit Application(std::filesystem::path database_file);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the table store and writes the opening defaults. Meant for a worker thread: until it
  // ends, every render shows the loading screen.
  void boot();

  // The HTML that goes inside the page's root element for a route (a URL path, query ignored).
  std::string render(std::string_view route);

  // Grows with every change a screen may show; wait_for_change blocks until it passes `seen` or
  // the timeout ends, and answers the current value.
  std::uint64_t change_count() const;
  std::uint64_t wait_for_change(std::uint64_t seen, std::chrono::milliseconds timeout);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quelvo::shell
