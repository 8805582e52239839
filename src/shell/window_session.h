#pragma once
// What belongs to one window (one browser tab) rather than to the program: the one-shot notice,
// the customer preselected for collections, the base-password flag, and the working values of the
// screen on show, which live as long as the person stays on that screen.
#include <boost/json/object.hpp>
#include <list>
#include <map>
#include <string>
#include <string_view>

namespace quelvo::shell {

struct WindowSession {
  // Per-window values shared between screens.
  std::string aviso;          // quelvo_aviso: a notice for the next screen that shows notices
  std::string cobro_cliente;  // quelvo_cobro_cliente
  bool base_ok = false;       // quelvo_base_ok

  // The screen on show: its route and working values, and the notice it took.
  std::string screen_path;
  boost::json::object values;
  std::string aviso_mostrado;

  // The frame around it.
  bool buscador_abierto = false;
  std::string buscador_texto;
  std::string mensaje_pie;

  // Starts a new screen when the path changes: working values and a taken notice do not follow.
  void enter(std::string_view path);
  // The notice this screen shows: taken from the pending one the first time.
  const std::string& take_notice();
  std::string value(std::string_view key) const;
};

// Windows are told apart by an id the page keeps for itself; the oldest are forgotten.
class WindowSessions {
 public:
  WindowSession& get(std::string_view id);

 private:
  static constexpr std::size_t kKept = 64;
  std::list<std::pair<std::string, WindowSession>> sessions_;  // most recently used first
};

}  // namespace quelvo::shell
