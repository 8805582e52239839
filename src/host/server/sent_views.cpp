/*
 * Keeps the latest views sent to each window, newest first in both lists, so a later request can
 * be compared with what its page shows. One mutex covers both methods, and the oldest entries fall
 * off the back.
 */
#include "host/server/sent_views.h"

#include <algorithm>

namespace quelvo::host::server {

void SentViews::remember(std::string_view window, std::string tag, std::string html) {
  std::lock_guard lock(mutex_);
  auto found = std::find_if(windows_.begin(), windows_.end(),
                            [&](const Window& kept) { return kept.id == window; });
  Window served = found == windows_.end() ? Window{std::string(window), {}} : std::move(*found);
  if (found != windows_.end()) windows_.erase(found);
  // A view sent again moves to the front instead of taking a second place.
  std::erase_if(served.views, [&](const Sent& sent) { return sent.tag == tag; });
  served.views.push_front({std::move(tag), std::move(html)});
  if (served.views.size() > kViewsPerWindow) served.views.pop_back();
  windows_.push_front(std::move(served));
  if (windows_.size() > kWindows) windows_.pop_back();
}

// Returns a copy, which stays valid after the lock is released even if remember() drops the entry.
std::optional<std::string> SentViews::find(std::string_view window, std::string_view tag) const {
  std::lock_guard lock(mutex_);
  for (const Window& kept : windows_) {
    if (kept.id != window) continue;
    for (const Sent& sent : kept.views)
      if (sent.tag == tag) return sent.html;
  }
  return std::nullopt;
}

}  // namespace quelvo::host::server
