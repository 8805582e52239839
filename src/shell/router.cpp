/*
 * Chooses one screen from the store's state and the route, then either draws it or gives it an
 * event. Rendering and handling use the same choice and both call the window's enter first, so an
 * event reaches the screen its route stands for with that screen's working values. The screen
 * objects are made once with the Router and serve every window, so anything belonging to one
 * window must stay in its session and not in a screen's members.
 */
#include "shell/router.h"

#include "access/roles.h"
#include "screens/login/login_screen.h"
#include "shell/frame/desktop_frame.h"
#include "shell/frame/page_frame.h"
#include "ui/controls.h"

namespace quelvo::shell {

using namespace ui;

namespace {

// A module whose screen is not built yet still opens, titled as in the menu.
class PendingScreen : public Screen {
 public:
  Html render(ScreenContext& context) override {
    return page_frame(
        context, {.title = std::string(route_title(context.route.path))},
        notice_banner(context) +
            element("p", {{"class", "nota"}}, {text("Esta pantalla todavía no está disponible.")}));
  }
};

class RefusalScreen : public Screen {
 public:
  Html render(ScreenContext& context) override {
    return page_frame(
        context, {.title = "Acceso no autorizado"},
        element("div", {{"class", "tarjeta"}},
                {element("p", {},
                         {text("Su usuario no tiene acceso a esta pantalla. Vuelva al inicio y "
                               "utilice las opciones de su sesión.")}),
                 event_button("Volver", "negado.volver", {}, "boton principal")}));
  }
  void handle(std::string_view event, EventContext& context) override {
    if (event == "negado.volver") context.go_to = "/";
  }
};

// Checked again for each render and event, so a route typed by hand meets the same rule as the
// menu. A route that needs no permission is not refused.
bool refused(const ScreenContext& context) {
  std::optional<std::string_view> needed = access::route_permission(context.route.path);
  const access::SignedInUser& user = context.store.user();
  return needed && !access::has_permission(user.rol, *needed, user.areas);
}

}  // namespace

struct Router::Screens {
  screens::LoginScreen login;
  RefusalScreen refusal;
  PendingScreen pending;
  std::vector<RoutedScreen> routed = routed_screens();
};

Router::Router() : screens_(std::make_unique<Screens>()) {}
// Defined here because destroying the unique_ptr needs Screens to be complete, and the header only
// declares it.
Router::~Router() = default;

Html loading_screen(std::string_view progress) {
  return element(
      "main", {{"class", "ingreso"}},
      {element(
          "section", {{"class", "panel"}},
          {element("p", {{"class", "kicker"}}, {text("Quelvo")}),
           element("h1", {}, {text("Cargando…")}),
           progress.empty() ? Html() : element("p", {{"role", "status"}}, {text(progress)})})});
}

// The order matters: login comes before any permission test, and refusal before the route table,
// so a refused user does not reach the routed screen. The first matching row wins, and a path that
// no row matches gets the pending screen.
Screen& Router::screen_for(ScreenContext& context) {
  if (!context.store.signed_in()) return screens_->login;
  if (refused(context)) return screens_->refusal;
  for (RoutedScreen& routed : screens_->routed)
    if (routed.matches(context.route.path)) return *routed.screen;
  return screens_->pending;
}

Html Router::render(ScreenContext& context) {
  if (!context.store.ready() || context.store.config() == nullptr) return loading_screen();
  // Signed out, the window enters "/ingreso" whatever the address says, which keeps the login's
  // values apart from those of the requested route.
  context.window.enter(context.store.signed_in() ? context.route.path : "/ingreso");
  Screen& screen = screen_for(context);
  if (!context.store.signed_in()) return screen.render(context);
  return desktop_frame(context, screen.render(context));
}

void Router::handle(std::string_view event, EventContext& context) {
  if (!context.store.ready()) return;
  context.window.enter(context.store.signed_in() ? context.route.path : "/ingreso");
  // Frame events are tried first and do not reach the screen once handled. Signed out there is no
  // frame, so every event goes to the login screen.
  if (context.store.signed_in() &&
      (handle_desktop_frame_event(event, context) || handle_page_frame_event(event, context)))
    return;
  screen_for(context).handle(event, context);
}

}  // namespace quelvo::shell
