/*
 * Keeps per-window state in a list ordered by last use, and resets the screen's part of it when
 * the route changes.
 */
#include "shell/window_session.h"

#include "shell/screen.h"

namespace quelvo::shell {

void WindowSession::enter(std::string_view path) {
  // Drawing the same screen again keeps its working values and its notice.
  if (path == screen_path) return;
  screen_path = std::string(path);
  values.clear();
  aviso_mostrado.clear();
  buscador_abierto = false;
  buscador_texto.clear();
}

const std::string& WindowSession::take_notice() {
  // The pending notice is emptied as it is taken, yet later calls on the same screen still return
  // it from aviso_mostrado.
  if (!aviso.empty()) aviso_mostrado = std::exchange(aviso, {});
  return aviso_mostrado;
}

std::string WindowSession::value(std::string_view key) const {
  const boost::json::value* found = values.if_contains(key);
  return found && found->is_string() ? std::string(found->get_string()) : std::string();
}

WindowSession& WindowSessions::get(std::string_view id) {
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (it->first != id) continue;
    // Moves the entry to the front without copying it, so references to it stay valid.
    sessions_.splice(sessions_.begin(), sessions_, it);
    return sessions_.front().second;
  }
  sessions_.emplace_front(std::string(id), WindowSession{});
  // The 65th window drops the one unused for longest, and references to that session end here.
  if (sessions_.size() > kKept) sessions_.pop_back();
  return sessions_.front().second;
}

std::string EventContext::field(std::string_view name) const {
  auto found = form.find(name);
  return found == form.end() ? std::string() : found->second;
}

}  // namespace quelvo::shell
