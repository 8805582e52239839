#pragma once
// The last views sent to each window, by their tag, so an answer can be told apart from what the
// page already shows (see view_part.h). A window's page may drop an answer (a newer one came
// first, or the typing moved on), so a few are kept, not only the last.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quelvo::host::server {

class SentViews {
 public:
  void remember(std::string_view window, std::string tag, std::string html);
  // The markup sent to the window under that tag, while it is kept.
  std::optional<std::string> find(std::string_view window, std::string_view tag) const;

  // Views kept per window, and windows kept: the least recently served goes first.
  static constexpr std::size_t kViewsPerWindow = 4;
  static constexpr std::size_t kWindows = 16;

 private:
  struct Sent {
    std::string tag;
    std::string html;
  };
  struct Window {
    std::string id;
    std::deque<Sent> views;  // newest first
  };
  mutable std::mutex mutex_;
  std::deque<Window> windows_;  // most recently served first
};

}  // namespace quelvo::host::server
